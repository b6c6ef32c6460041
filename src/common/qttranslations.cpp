/*
 * Makes Qt's standard dialogs show Japanese text. It sets the default locale, loads Qt's qtbase_ja
 * catalogue, and then installs a small translator of the program's own on top of it. That
 * translator answers only exact context and source matches from a fixed table. For anything else
 * it returns an empty string, so the lookup falls through to the translator installed before it.
 */
#include "qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace nippo {

namespace {

// Each row holds the Qt class context, the exact English source text, and its Japanese text as
// UTF-8.
struct CatalogueEntry {
    const char *context;
    const char *source;
    const char *japanese;
};

// Texts of Qt's standard dialogs that Qt's own Japanese catalogue lacks.
const CatalogueEntry kCatalogue[] = {
    {"QPrintSettingsOutput", "Pages", "ページ指定"},
    {"QPrintSettingsOutput", "Double Sided Printing", "両面印刷"},
    {"QPrintSettingsOutput", "Off", "しない"},
    {"QPrintSettingsOutput", "Long side binding", "長辺とじ"},
    {"QPrintSettingsOutput", "Short side binding", "短辺とじ"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. "
     "E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "ページまたは範囲をカンマで区切って指定します。範囲は 2 つの数字をハイフンでつなぎます。"
     "例：3,5-7,9 は 3、5、6、7、9 ページを印刷します。"},
    {"QPrintPropertiesWidget", "Advanced", "詳細設定"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     "一部の設定が矛盾しています。直してください。"},
    {"QAbstractFileIconProvider", "Folder", "フォルダー"},
    {"QAbstractFileIconProvider", "Drive", "ドライブ"},
    {"QPlatformTheme", "OK", "了解"},
    {"QPageSize", "A3 Extra", "A3 エクストラ"},
    {"QPageSize", "A4 Extra", "A4 エクストラ"},
    {"QPageSize", "A4 Plus", "A4 プラス"},
    {"QPageSize", "A4 Small", "A4 スモール"},
    {"QPageSize", "A5 Extra", "A5 エクストラ"},
    {"QPageSize", "B5 Extra", "B5 エクストラ"},
    {"QPageSize", "Legal Extra", "リーガル エクストラ"},
    {"QPageSize", "Letter Extra", "レター エクストラ"},
    {"QPageSize", "Letter Plus", "レター プラス"},
    {"QPageSize", "Letter Small", "レター スモール"},
    {"QPageSize", "Tabloid Extra", "タブロイド エクストラ"},
    {"QPageSize", "Super A", "スーパー A"},
    {"QPageSize", "Super B", "スーパー B"},
};

class ProgramCatalogue : public QTranslator
{
public:
    using QTranslator::QTranslator;

    // A linear scan of kCatalogue. The disambiguation and the plural count are ignored, so a row
    // matches every form of its source text.
    QString translate(const char *context, const char *sourceText, const char * /*disambiguation*/,
                      int /*n*/) const override
    {
        // A null context or source has no entry. The empty result lets the next translator answer.
        if (!context || !sourceText)
            return {};
        for (const CatalogueEntry &entry : kCatalogue) {
            if (qstrcmp(entry.context, context) == 0 && qstrcmp(entry.source, sourceText) == 0)
                return QString::fromUtf8(entry.japanese);
        }
        return {};
    }
    // This translator loads no file, so the base class would report it as empty and
    // installTranslator would then return false.
    bool isEmpty() const override { return false; }
};

}  // namespace

// The order matters: the locale is set first, then Qt's catalogue is installed, then the program's
// table. When qtbase_ja cannot be loaded it returns false with the locale already set.
bool installQtTranslations(QCoreApplication &app)
{
    // Dates and sizes in the standard dialogs as a Japanese desktop shows them.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    // Parented to app so it lives as long as the application. It is deleted at once when loading
    // fails, because it was never installed.
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    // Installed last, asked first: it only answers for what Qt's lacks.
    return QCoreApplication::installTranslator(translator)
        && QCoreApplication::installTranslator(new ProgramCatalogue(&app));
}

}  // namespace nippo
