// The windows' texts in the user's language.  The English texts in the
// sources are the programs' own; a locale of another language for which a
// catalogue exists (translations/lumidrax_hu.ts, built into lumidrax_hu.qm)
// shows them translated.  The C and English locales load nothing.
//
// How to use, once the QApplication exists:
//   const Translations translations(QLocale::system());  // LANG=hu_HU.UTF-8
#pragma once

#include <QLocale>
#include <QStringList>
#include <memory>
#include <string_view>
#include <vector>

class QTranslator;

namespace lumidrax {

// Where the programs' catalogues lie: the install's share/lumidrax/translations
// beside the program's bin/, else the build folder's translations/.
QStringList CatalogueFolders();

class Translations {
   public:
    // Installs the programs' catalogue for the locale's language from the
    // first folder that holds one, and Qt's own (the standard buttons and
    // dialogs) where the system has it; removes them again when destroyed.
    explicit Translations(const QLocale& locale, const QStringList& folders = CatalogueFolders());
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    bool Loaded() const { return !translators_.empty(); }

   private:
    std::vector<std::unique_ptr<QTranslator>> translators_;
};

// A message of the machine (it comes from below the windows, in English) as
// the installed catalogue has it: the whole text, else one of the known
// forms that end in or hold a file name or a reason, with those filled in.
// A text the catalogue lacks stays as it is.
QString TranslatedMessage(std::string_view text);

}  // namespace lumidrax
