// BankToolWindow: the memory-bank tool window "Tools", a calculator for the paging
// port 0x02.  A click on a slot label picks it (green) and the box shows the
// value that gives the picked mapping (tools/bank_tools.h).  The machine is
// not touched.
#pragma once

#include <QWidget>
#include <array>
#include <vector>

#include "tools/bank_tools.h"

class QLabel;

namespace lumidrax {

class BankToolWindow : public QWidget {
   public:
    explicit BankToolWindow(QWidget* parent = nullptr);

    void Click(int column, int label);
    int Value() const { return tool_.Value(); }

   protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

   private:
    void Show();

    BankTool tool_;
    std::array<std::vector<QLabel*>, 4> labels_;
    QLabel* value_;
};

}  // namespace lumidrax
