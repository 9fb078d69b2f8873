/*
 * Lays out the slot labels of kBankColumns in four columns and makes them work as buttons. A mouse
 * press reaches eventFilter, which turns the label into a column and an index; Click hands these
 * to tool_, and Show recolours the labels and rewrites the value from it. The choice itself is
 * kept in tool_ alone, so any change to it must be followed by Show.
 */
#include "gui/BankToolWindow.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/HardwareMonitorWindow.h"

namespace lumidrax {

BankToolWindow::BankToolWindow(QWidget* parent)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("TTools");
    setWindowTitle("Tools");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    for (int column = 0; column < 4; ++column) {
        const BankColumn& c = kBankColumns[static_cast<size_t>(column)];
        grid->addWidget(new QLabel(QString::number(column), this), 0, column);
        for (int k = 0; k < c.count; ++k) {
            auto* label = new QLabel(c.labels[static_cast<size_t>(k)], this);
            label->setObjectName(QString("slot%1_%2").arg(column).arg(label->text()));
            label->setCursor(Qt::PointingHandCursor);
            label->installEventFilter(this);
            grid->addWidget(label, 1 + k, column);
            // Labels are stored in table order, so an index in this vector is also the index in
            // kBankColumns and the number that Click and Chosen use.
            labels_[static_cast<size_t>(column)].push_back(label);
        }
    }
    layout->addLayout(grid);
    value_ = new QLabel(this);
    value_->setObjectName("Text1");
    value_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    layout->addWidget(value_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Show();
}

// QLabel has no click signal, so the presses are caught here. Returning true ends the handling of
// a press on a slot label; other events pass on to QWidget.
bool BankToolWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress)
        for (int column = 0; column < 4; ++column) {
            const auto& labels = labels_[static_cast<size_t>(column)];
            for (int k = 0; k < static_cast<int>(labels.size()); ++k)
                if (labels[static_cast<size_t>(k)] == watched) {
                    Click(column, k);
                    return true;
                }
        }
    return QWidget::eventFilter(watched, event);
}

void BankToolWindow::Click(int column, int label) {
    tool_.Click(column, label);
    Show();
}

// Sets the lamp of each label afresh, so the previous choice goes black without being remembered.
void BankToolWindow::Show() {
    for (int column = 0; column < 4; ++column) {
        const auto& labels = labels_[static_cast<size_t>(column)];
        for (int k = 0; k < static_cast<int>(labels.size()); ++k)
            ShowLamp(labels[static_cast<size_t>(k)], k == tool_.Chosen(column) ? Lamp::Green : Lamp::Black);
    }
    value_->setText(QString::number(tool_.Value()));
}

}  // namespace lumidrax
