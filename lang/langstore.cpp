/*
 * Keeps the translations in tables built once from the built-in lines and puts them on the
 * controls of attached windows. Attach and SelectLanguage both end in TranslateControls, which
 * walks a window's object tree and sets each covered control's text from the design text stored on
 * it. Two states are kept apart: language_ is the code last selected and serves Getressource,
 * while active_ is the last table found and serves Translate. They differ after a code without a
 * table, and before the first selection, when active_ is null.
 */
#include "langstore.h"

#include "langtables.h"

#include <QVariant>
#include <optional>

namespace {

// Dynamic properties a control carries for the translation.
constexpr char kDesignTextProperty[] = "pinmarqDesignText";
constexpr char kExcludedProperty[] = "pinmarqNoTranslation";

} // namespace

struct TLangStore::Table {
    QString code;
    QList<std::pair<QString, QString>> lines;

    // The first row with the key wins. An empty optional means there is no such row; a row "key="
    // gives an empty text instead, which callers do not replace by their fallback.
    std::optional<QString> Lookup(const QString& key) const {
        for (const auto& [k, v] : lines) {
            if (k == key)
                return v;
        }
        return std::nullopt;
    }
};

// Built on the first call and not changed afterwards, so the Table pointers from FindTable,
// active_ among them, stay valid.
const QList<TLangStore::Table>& TLangStore::Tables() {
    static const QList<Table> tables = [] {
        QList<Table> result;
        for (const TLangTable& t : LangTables()) {
            Table table{QString::fromUtf16(t.code), {}};
            for (const char16_t* line : t.lines) {
                const auto [key, value] = SplitTableLine(QStringView(line));
                table.lines.append({key.toString(), value.toString()});
            }
            result.append(std::move(table));
        }
        return result;
    }();
    return tables;
}

const TLangStore::Table* TLangStore::FindTable(const QString& code) {
    for (const Table& table : Tables()) {
        if (table.code.compare(code, Qt::CaseInsensitive) == 0)
            return &table;
    }
    return nullptr;
}

QByteArrayList TLangStore::DefaultCoveredClasses() {
    return {QByteArrayLiteral("QAbstractButton"), QByteArrayLiteral("QLabel"), QByteArrayLiteral("QAction")};
}

TLangStore::TLangStore(QByteArrayList coveredClasses) : coveredClasses_(std::move(coveredClasses)) {}

void TLangStore::SelectLanguage(const QString& code) {
    language_ = code;
    const Table* table = FindTable(code);
    if (!table)
        return;
    active_ = table;
    // A QPointer turns null when its window is destroyed; such entries must go first, as
    // TranslateControls uses its argument without a test.
    windows_.removeIf([](const QPointer<QObject>& w) { return w.isNull(); });
    for (const QPointer<QObject>& window : std::as_const(windows_))
        TranslateControls(window);
}

bool TLangStore::HasTable(const QString& code) const {
    return FindTable(code) != nullptr;
}

QString TLangStore::Getressource(const QString& key) const {
    const Table* table = FindTable(language_);
    return table ? table->Lookup(key).value_or(QString()) : QString();
}

QString TLangStore::Translate(const QString& designText) const {
    return active_ ? active_->Lookup(designText).value_or(designText) : designText;
}

void TLangStore::Attach(QObject* window) {
    windows_.append(QPointer<QObject>(window));
    TranslateControls(window);
}

bool TLangStore::IsCovered(const QObject* object) const {
    if (object->property(kExcludedProperty).toBool())
        return false;
    for (const QByteArray& className : coveredClasses_) {
        if (object->inherits(className.constData()))
            return true;
    }
    return false;
}

void TLangStore::TranslateControls(QObject* root) const {
    QList<QObject*> objects = root->findChildren<QObject*>();
    // findChildren leaves out the root itself.
    objects.prepend(root);
    for (QObject* object : std::as_const(objects)) {
        if (!IsCovered(object))
            continue;
        QVariant design = object->property(kDesignTextProperty);
        // Only the first visit reads the text off the control. Looked up by what it shows, a
        // "Compare" turned into "&Vergleich" would find no row in the next table.
        if (!design.isValid()) {
            design = object->property("text");
            object->setProperty(kDesignTextProperty, design);
        }
        // A label that shows a picture has no text, and setting one would drop the picture.
        const QString designText = design.toString();
        if (!designText.isEmpty())
            object->setProperty("text", Translate(designText));
    }
}

QStringList TLangStore::SourceList() {
    QStringList keys;
    for (const char16_t* key : SourceKeys())
        keys.append(QString::fromUtf16(key));
    return keys;
}

QString TLangStore::EnglishValue(const QString& key) {
    const Table* english = FindTable(QStringLiteral("en"));
    return english ? english->Lookup(key).value_or(QString()) : QString();
}

// The mark is read at every pass, so a control marked late keeps the translation it already shows.
void ExcludeFromTranslation(QObject* control) {
    control->setProperty(kExcludedProperty, true);
}
