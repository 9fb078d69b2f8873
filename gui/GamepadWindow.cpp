/*
 * Ties each gamepad input to a key and lists the pads found. The controller's map is the one the
 * window works on, and the combo boxes only mirror it. Choosing a key, opening a file or restoring
 * the defaults hands a whole map to SetPadMap, and ShowChoices copies the controller's map back
 * into the boxes. While the window is shown, a timer repeats Refresh, which polls the pads and
 * re-reads both list and map. File commands are split into an Ask method with the dialogs and a
 * method without them that returns the problem as text.
 */
#include "gui/GamepadWindow.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "core/file_io.h"
#include "gui/MachineController.h"
#include "gui/Translations.h"
#include "machine/key_names.h"
#include "machine/keyboard.h"
#include "platform/gamepad/gamepads.h"

namespace lumidrax {

namespace {

constexpr int kPollMs = 200;
constexpr size_t kMaxMapBytes = 64 * 1024;  // a map is a few hundred bytes

QString FromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

GamepadWindow::GamepadWindow(MachineController& controller, QWidget* parent)
    : QWidget(parent, Qt::Window), controller_(controller) {
    setWindowTitle(tr("Gamepad"));
    setObjectName("Gamepad");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Gamepads found:"), this));
    pads_ = new QListWidget(this);
    pads_->setObjectName("PadList");
    pads_->setMaximumHeight(80);
    layout->addWidget(pads_);

    auto* keys = new QWidget;
    auto* form = new QFormLayout(keys);
    const auto names = PadInputNames();
    for (int input = 0; input < kPadInputCount; ++input) {
        auto* choice = new QComboBox(keys);
        choice->setObjectName("Pad_" + FromUtf8(names[static_cast<size_t>(input)]));
        // Key code 0 at index 0 stands for no key; ShowChoices falls back on this position.
        choice->addItem(tr("(none)"), 0);
        for (const NamedKey& key : NamedKeys())
            if (HasMatrixPosition(key.virtualKey)) choice->addItem(FromUtf8(key.name), key.virtualKey);
        // activated comes only from the user's choice, not from setCurrentIndex, so ShowChoices
        // can set the boxes without writing the map back.
        connect(choice, &QComboBox::activated, this, [this, input](int index) { Choose(input, index); });
        form->addRow(FromUtf8(names[static_cast<size_t>(input)]), choice);
        choices_[static_cast<size_t>(input)] = choice;
    }
    auto* scroll = new QScrollArea(this);
    // The scroll area takes ownership of keys here, after its layout is filled, so that it gets
    // its full size.
    scroll->setWidget(keys);
    scroll->setMinimumHeight(320);
    layout->addWidget(scroll);

    auto* row = new QHBoxLayout;
    struct Button {
        const char* caption;
        const char* name;
        void (GamepadWindow::*command)();
    };
    const Button buttons[] = {
        {QT_TR_NOOP("Open…"), "PadOpen", &GamepadWindow::AskOpen},
        {QT_TR_NOOP("Save…"), "PadSave", &GamepadWindow::AskSave},
        {QT_TR_NOOP("Defaults"), "PadDefaults", &GamepadWindow::UseDefaults},
    };
    for (const Button& b : buttons) {
        auto* button = new QPushButton(tr(b.caption), this);
        button->setObjectName(b.name);
        connect(button, &QPushButton::clicked, this, b.command);
        row->addWidget(button);
    }
    row->addStretch();
    layout->addLayout(row);

    pollTimer_ = new QTimer(this);
    connect(pollTimer_, &QTimer::timeout, this, &GamepadWindow::Refresh);
    ShowChoices();
}

void GamepadWindow::Refresh() {
    controller_.PollGamepads();
    QStringList names;
    // A null gamepads() counts as no pads found.
    if (const Gamepads* gamepads = controller_.gamepads())
        for (const std::string& name : gamepads->Names()) names << QString::fromStdString(name);
    if (names.isEmpty()) names << tr("No gamepad found");
    QStringList shown;
    for (int row = 0; row < pads_->count(); ++row) shown << pads_->item(row)->text();
    // Refilling the list only when the names differ keeps its selection and scroll position
    // through the polls.
    if (shown != names) {
        pads_->clear();
        pads_->addItems(names);
    }
    ShowChoices();
}

void GamepadWindow::ShowChoices() {
    const PadMap& map = controller_.padMap();
    for (int input = 0; input < kPadInputCount; ++input) {
        QComboBox* choice = choices_[static_cast<size_t>(input)];
        // findData gives -1 for a key that the box does not offer; the box then shows "(none)"
        // while the map keeps its entry.
        const int at = choice->findData(map[static_cast<size_t>(input)]);
        choice->setCurrentIndex(at < 0 ? 0 : at);
    }
}

void GamepadWindow::Choose(int input, int choice) {
    // SetPadMap takes a whole map, so one entry is changed in a copy and the other inputs keep
    // their keys.
    PadMap map = controller_.padMap();
    map[static_cast<size_t>(input)] = choices_[static_cast<size_t>(input)]->itemData(choice).toInt();
    controller_.SetPadMap(map);
}

std::string GamepadWindow::OpenMap(const std::string& file) {
    const auto bytes = ReadFileBytes(file, kMaxMapBytes);
    if (!bytes) return "Cannot read " + file;
    const PadMapParse parsed =
        ParsePadMap(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    // Returning before SetPadMap leaves the current map in force when the text has an error.
    if (!parsed.error.empty()) return file + ": " + parsed.error;
    controller_.SetPadMap(parsed.map);
    ShowChoices();
    return {};
}

std::string GamepadWindow::SaveMap(const std::string& file) const {
    // The text comes from the controller's map, not from the boxes, so an entry shown as "(none)"
    // for want of a matching item is still passed on as it is.
    const std::string text = PadMapText(controller_.padMap());
    if (!WriteFileAtomic(file, reinterpret_cast<const uint8_t*>(text.data()), text.size()))
        return "Cannot write " + file;
    return {};
}

void GamepadWindow::UseDefaults() {
    controller_.SetPadMap(DefaultPadMap());
    ShowChoices();
}

void GamepadWindow::AskOpen() {
    const QString file = QFileDialog::getOpenFileName(this, tr("Open gamepad map"));
    // A cancelled dialog gives an empty name.
    if (file.isEmpty()) return;
    const std::string problem = OpenMap(QFile::encodeName(file).toStdString());
    if (!problem.empty()) QMessageBox::warning(this, tr("Gamepad"), TranslatedMessage(problem));
}

void GamepadWindow::AskSave() {
    const QString file = QFileDialog::getSaveFileName(this, tr("Save gamepad map"));
    if (file.isEmpty()) return;
    const std::string problem = SaveMap(QFile::encodeName(file).toStdString());
    if (!problem.empty()) QMessageBox::warning(this, tr("Gamepad"), TranslatedMessage(problem));
}

void GamepadWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Refreshing before the timer starts fills the list at once, not 200 ms later.
    Refresh();
    pollTimer_->start(kPollMs);
}

void GamepadWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    pollTimer_->stop();
}

}  // namespace lumidrax
