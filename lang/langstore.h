#pragma once

#include <QByteArrayList>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

// The translation store: the current language, the built-in tables, and the windows whose controls
// show their design texts through the active table.
//
// A control's design text is the English text it was designed with and also its key. Controls keep
// it in a dynamic property on first translation, so applying another table later depends only on the
// design text and that table.
class TLangStore {
public:
    // Classes whose "text" property is translated: buttons, labels and menu items (a menu's title is
    // the text of its menuAction, a QAction child of the menu).
    static QByteArrayList DefaultCoveredClasses();

    // coveredClasses are matched with QObject::inherits, so subclasses count too.
    explicit TLangStore(QByteArrayList coveredClasses = DefaultCoveredClasses());
    TLangStore(const TLangStore&) = delete;
    TLangStore& operator=(const TLangStore&) = delete;

    // The current language code; "de" until a language is selected.
    const QString& Language() const { return language_; }
    // Makes the code current and, when there is a table for it, applies that table to every attached
    // window. A code without a table changes only the current code.
    void SelectLanguage(const QString& code);
    // Codes are compared without regard to case.
    bool HasTable(const QString& code) const;

    // The value of the key in the current language's table; empty when that table lacks the key or
    // there is no table for the current language.
    QString Getressource(const QString& key) const;
    // What a control with this design text shows: the active table's value, else the design text.
    QString Translate(const QString& designText) const;

    // Translates the window's covered controls now and again whenever a table is applied, as long as
    // the window lives.
    void Attach(QObject* window);

    // The keys of the translation template in their order, and their English values.
    static QStringList SourceList();
    static QString EnglishValue(const QString& key);

private:
    struct Table;
    static const Table* FindTable(const QString& code);
    static const QList<Table>& Tables();
    void TranslateControls(QObject* root) const;
    bool IsCovered(const QObject* object) const;

    QByteArrayList coveredClasses_;
    QString language_ = QStringLiteral("de");
    const Table* active_ = nullptr;
    QList<QPointer<QObject>> windows_;
};

// Keeps a control out of the automatic translation, for texts the program sets itself. Call it before
// the control's window is attached.
void ExcludeFromTranslation(QObject* control);
