#include "gui/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>
#include <array>

namespace lumidrax {

namespace {

constexpr const char* kMessageContext = "Message";

// The machine's messages that hold a file name, a number or a reason: %1,
// %2 ... stand for those parts, each of which is translated in turn where
// it is a message itself (a reason, an inner message).  Whole messages
// without such parts are looked up as they stand.  The first form that
// matches is taken, so a form comes before the wider ones that would match
// its messages too.
constexpr std::array kMessageForms = {
    // The hint that ends a ROM message of a LUMIDRAX started without --user-folder.
    QT_TRANSLATE_NOOP("Message", "%1\nLUMIDRAX --user-folder starts with the self-test firmware."),
    QT_TRANSLATE_NOOP("Message", "%1 (looked in %2)"),
    QT_TRANSLATE_NOOP("Message", "%1 (%2, in %3)"),
    QT_TRANSLATE_NOOP("Message", "Rom File error: %1"),
    QT_TRANSLATE_NOOP("Message", "CRT Rom File error: %1"),
    QT_TRANSLATE_NOOP("Message", "holds %1 of its %2 bytes"),
    QT_TRANSLATE_NOOP("Message", "Disk image cannot be read: %1"),
    QT_TRANSLATE_NOOP("Message", "%1\nThe link to %2 has stopped."),
    QT_TRANSLATE_NOOP("Message", "%1 error %2: %3"),
    QT_TRANSLATE_NOOP("Message", "%1 could not be written."),
    QT_TRANSLATE_NOOP("Message", "%1 could not be read."),
    QT_TRANSLATE_NOOP("Message", "%1 could not be read. %2"),
    QT_TRANSLATE_NOOP("Message", "Cannot open %1: LUMIDRAX opens .cas, .tvs, .crt, .wav and .dsk files"),
    QT_TRANSLATE_NOOP("Message", "File not found: %1"),
    QT_TRANSLATE_NOOP(
        "Message",
        "%1 was not loaded: its program has %2 bytes, and the RAM from 19EFh to FFFFh holds at most %3."),
    QT_TRANSLATE_NOOP("Message", "more than %1"),
    QT_TRANSLATE_NOOP("Message", "%1=Unknown prefix"),
    QT_TRANSLATE_NOOP("Message", "%1Continue?"),
    QT_TRANSLATE_NOOP("Message", "Unload: %1"),
    QT_TRANSLATE_NOOP("Message", "The lock %1 is not a private file of this user's; it is not used."),
    QT_TRANSLATE_NOOP("Message", "The lock %1: %2"),
    QT_TRANSLATE_NOOP("Message", "The private folder %1 cannot be made: %2"),
    QT_TRANSLATE_NOOP("Message", "The private folder %1 is not a folder of its own (%2); it is not used."),
    QT_TRANSLATE_NOOP("Message", "The private folder %1 belongs to another user; it is not used."),
    QT_TRANSLATE_NOOP("Message", "The private folder %1 is open to other users (mode %2); it is not used."),
    QT_TRANSLATE_NOOP("Message", "%1 could not be read: it is 16 MB or more."),
    QT_TRANSLATE_NOOP("Message", "%1 is neither UTF-8 nor code page 1250 text."),
    QT_TRANSLATE_NOOP("Message", "Typing: %1"),
    QT_TRANSLATE_NOOP("Message", "%1 character left out (typed only with AltGr, or not at all)"),
    QT_TRANSLATE_NOOP("Message", "%1 characters left out (typed only with AltGr, or not at all)"),
    QT_TRANSLATE_NOOP("Message", "Typing %1 / %2"),
    QT_TRANSLATE_NOOP("Message", "Slot %1 is empty: there is no %2 in the working folder."),
    // Gamepad maps: "FILE: line 3: why", "Cannot read FILE"; before the symbol files'
    // "FILE line 7: why", which would take it too.
    QT_TRANSLATE_NOOP("Message", "%1: line %2: %3"),
    QT_TRANSLATE_NOOP("Message", "not BUTTON = KEY: %1"),
    QT_TRANSLATE_NOOP("Message", "unknown button %1"),
    QT_TRANSLATE_NOOP("Message", "%1 is not a key of the TVC's keyboard"),
    QT_TRANSLATE_NOOP("Message", "Cannot read %1"),
    QT_TRANSLATE_NOOP("Message", "Cannot write %1"),
    // Symbol files: "FILE: 12 symbols read", "FILE line 7: why".
    QT_TRANSLATE_NOOP("Message", "%1: %2 symbols read"),
    QT_TRANSLATE_NOOP("Message", "%1: cannot be read"),
    QT_TRANSLATE_NOOP("Message", "%1: larger than 16 MB, not a symbol file"),
    QT_TRANSLATE_NOOP("Message", "%1 line %2: %3"),
    QT_TRANSLATE_NOOP("Message", "the value %1 is no number"),
    QT_TRANSLATE_NOOP("Message", "the value %1 is above FFFFh"),
    QT_TRANSLATE_NOOP("Message", "%1 is %2h already, here %3h"),
    // ORVELserial's port.
    QT_TRANSLATE_NOOP("Message", "Unable to set timeouts for port %1 Error: %2"),
    QT_TRANSLATE_NOOP("Message", "Unable to build Comm DCB %1 Error: %2"),
    QT_TRANSLATE_NOOP("Message", "Unable to set Comm DCB %1 Error: %2"),
};

// The whole messages, for lupdate: they are looked up as they come.
[[maybe_unused]] constexpr std::array kWholeMessages = {
    QT_TRANSLATE_NOOP("Message", "Application is already running!"),
    QT_TRANSLATE_NOOP("Message", "Screen Color Depth Error! Set to 32 bits/pixel!"),
    QT_TRANSLATE_NOOP("Message", "Screen Error!"),
    QT_TRANSLATE_NOOP("Message", "Error"),
    QT_TRANSLATE_NOOP("Message", "CPU ERROR!"),
    QT_TRANSLATE_NOOP("Message", "Printer"),
    QT_TRANSLATE_NOOP("Message", "Wav File create error"),
    QT_TRANSLATE_NOOP("Message", "IM MODE 0 or 2 not allowed!"),
    QT_TRANSLATE_NOOP("Message", "tonkavu open error!"),
    QT_TRANSLATE_NOOP("Message", "Buffer underrun TX!"),
    QT_TRANSLATE_NOOP("Message", "Not Found : RVELserial.exe"),
    QT_TRANSLATE_NOOP("Message", "No MEX4MB cartridge is loaded."),
    QT_TRANSLATE_NOOP("Message", "Snapshot not valid!"),
    QT_TRANSLATE_NOOP("Message", "The end address lies below the start address: nothing was saved."),
    QT_TRANSLATE_NOOP("Message", "Type a file name first."),
    QT_TRANSLATE_NOOP("Message", "A file name cannot contain \"/\": files are saved in the working folder."),
    QT_TRANSLATE_NOOP("Message", "There is no default printer."),
    QT_TRANSLATE_NOOP("Message", "SAATONES.DAT file read error!"),
    QT_TRANSLATE_NOOP("Message", "holds no bytes"),
    QT_TRANSLATE_NOOP("Message", "a link or a file"),
    QT_TRANSLATE_NOOP("Message", "load.wav is not a regular file: started without an input tape"),
    QT_TRANSLATE_NOOP("Message", "Precomp error"),
    QT_TRANSLATE_NOOP("Message", "A source of 16 MB (16777216 bytes) or more cannot be assembled."),
    QT_TRANSLATE_NOOP("Message", "Poke: the address must be 0 to 65535."),
    QT_TRANSLATE_NOOP("Message", "Poke: the value must be 0 to 255."),
    QT_TRANSLATE_NOOP("Message", "Paused"),
    QT_TRANSLATE_NOOP("Message", "Unload"),
    QT_TRANSLATE_NOOP("Message", "Open"),
    QT_TRANSLATE_NOOP("Message", "Save"),
    QT_TRANSLATE_NOOP("Message", "not a regular file"),
    QT_TRANSLATE_NOOP("Message", "not a symbol line \"NAME EQU VALUE\""),
};

struct MessageForm {
    const char* source;
    QRegularExpression match;  // the whole message, each %n one captured part
};

std::vector<MessageForm> MakeMessageForms() {
    static const QRegularExpression placeholder("%([1-9])");
    std::vector<MessageForm> forms;
    for (const char* source : kMessageForms) {
        QString pattern = QRegularExpression::escape(QString::fromUtf8(source));
        // escape() writes each "%" as "\%"; each place marker becomes a captured
        // part.  The first takes all it can (a file name may hold any of the
        // form's words), each later one no more than it must, so that a
        // reason with a colon stays the last part of "FILE: line 3: why".
        pattern.replace("\\%", "%").replace(placeholder, "(.+?)");
        if (const qsizetype first = pattern.indexOf("(.+?)"); first >= 0) pattern.replace(first, 5, "(.+)");
        forms.push_back({source, QRegularExpression("\\A" + pattern + "\\z",
                                                    QRegularExpression::DotMatchesEverythingOption)});
    }
    return forms;
}

// The catalogue NAME_<language> from the first folder that holds one.
std::unique_ptr<QTranslator> Catalogue(const QLocale& locale, const QString& name,
                                       const QStringList& folders) {
    auto translator = std::make_unique<QTranslator>();
    for (const QString& folder : folders)
        if (translator->load(locale, name, "_", folder)) return translator;
    return nullptr;
}

}  // namespace

QStringList CatalogueFolders() {
    const QDir program(QCoreApplication::applicationDirPath());
    return {program.filePath("../share/lumidrax/translations"), program.filePath("translations")};
}

Translations::Translations(const QLocale& locale, const QStringList& folders) {
    // The texts in the sources are English: C and English want no catalogue.
    if (locale.language() == QLocale::C || locale.language() == QLocale::English) return;
    auto own = Catalogue(locale, "lumidrax", folders);
    if (!own) return;
    translators_.push_back(std::move(own));
    if (auto qt = Catalogue(locale, "qtbase", {QLibraryInfo::path(QLibraryInfo::TranslationsPath)}))
        translators_.push_back(std::move(qt));
    for (const auto& translator : translators_) QCoreApplication::installTranslator(translator.get());
}

Translations::~Translations() {
    for (const auto& translator : translators_) QCoreApplication::removeTranslator(translator.get());
}

QString TranslatedMessage(std::string_view text) {
    const QString message = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QByteArray key(text.data(), static_cast<qsizetype>(text.size()));
    if (const QString whole = QCoreApplication::translate(kMessageContext, key.constData()); whole != message)
        return whole;
    static const std::vector<MessageForm> forms = MakeMessageForms();
    for (const MessageForm& form : forms) {
        const QRegularExpressionMatch found = form.match.match(message);
        if (!found.hasMatch()) continue;
        const QString translated = QCoreApplication::translate(kMessageContext, form.source);
        if (translated == QString::fromUtf8(form.source)) return message;
        // One pass, so that a part holding "%2" is left as it is; each part
        // is shorter than the message, so the parts' own lookups end.
        QString result;
        for (qsizetype k = 0; k < translated.size(); ++k) {
            const int part =
                k + 1 < translated.size() && translated[k] == '%' ? translated[k + 1].digitValue() : -1;
            if (part < 1 || part > found.lastCapturedIndex()) {
                result += translated[k];
                continue;
            }
            result += TranslatedMessage(found.captured(part).toStdString());
            ++k;
        }
        return result;
    }
    return message;
}

}  // namespace lumidrax
