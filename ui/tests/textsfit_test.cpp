// The window's texts show whole with the default font and with a larger one (a dark theme's 12 pt),
// also at twice the scale (this target runs once more with QT_SCALE_FACTOR=2): labels as high as
// their font's lines, the code page box as wide as its shown entry and the find field's placeholder
// whole beside it, the code page note's text beside its button, and a path that loses characters in
// its folders, never in the file's name.
#include "codepagenote.h"
#include "pathlabel.h"
#include "side_files.h"
#include "test_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The application's font for one test: the default one (0), or one of `points`.
class AppFont : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (GetParam() == 0)
            return;
        QFont font = before_;
        font.setPointSize(GetParam());
        QApplication::setFont(font);
    }
    void TearDown() override { QApplication::setFont(before_); }

private:
    const QFont before_ = QApplication::font();
};

// Names that read as Greek in page 1252, so that the code page note offers 1253.
const std::initializer_list<TFixturePOI> greekNames = {{"\xC1\xE8\xDE\xED\xE1", "", 1, 1},
                                                       {"\xD0\xDC\xF4\xF1\xE1", "", 2, 2}};

// Where `label` draws its text, in its parent's coordinates: wrapped at its width where it wraps.
QRect drawnText(const QLabel* label) {
    const QRect room = label->contentsRect();
    const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
    return label->fontMetrics().boundingRect(room, flags, label->text()).translated(label->pos());
}

// The width a line edit leaves its text, as it draws it: its contents less the buttons shown inside it
// (the clear button shows only beside a text) and the margin it keeps on either side.
int textRoom(const QLineEdit* edit) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    room = room.marginsRemoved(edit->textMargins());
    for (const QToolButton* button : edit->findChildren<QToolButton*>())
        if (button->isVisibleTo(edit))
            room.setRight(std::min(room.right(), button->geometry().left() - 1));
    constexpr int margin = 2; // QLineEdit's own, beside the text
    return room.width() - 2 * margin;
}

// The width a closed drop-down gives the entry it shows.
int textRoom(const QComboBox* box) {
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.rect = box->rect();
    option.currentText = box->currentText();
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    return box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width();
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Fonts, AppFont, ::testing::Values(0, 12),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param ? std::to_string(info.param) + "pt" : std::string("default");
                         });

// Every label of both panes is as high as its font's lines, so that nothing below the baseline
// (an underscore, a descender) is cut; those that show their text as it is show it whole.
TEST_P(AppFont, LabelsAreAsHighAsTheirLines) {
    for (const char* language : {"de", "en", "fr"}) {
        SCOPED_TRACE(language);
        TTestWindow w{QString::fromLatin1(language)};
        w.main.OpenDumpFile(writePOIFile(w.dir, QStringLiteral("in_put.ov2"), {{"A_b", "", 1, 1}}));
        w.main.OpenPOIFile(writePOIFile(w.dir, QStringLiteral("my_places.ov2"), {{"A_b", "", 1, 1}}));
        QApplication::processEvents();
        for (const char* name : {"lOpen", "lPOI", "lSortJSON", "lSortPOI", "lcJSON", "lcPOI", "lcJSONChecked",
                                 "lcPOIChecked"}) {
            SCOPED_TRACE(name);
            const auto* label = w.control<QLabel>(name);
            ASSERT_NE(label, nullptr);
            EXPECT_GE(label->contentsRect().height(), label->fontMetrics().lineSpacing());
        }
        for (const char* name : {"lSortJSON", "lSortPOI", "lcJSONChecked", "lcPOIChecked"}) {
            SCOPED_TRACE(name);
            const auto* label = w.control<QLabel>(name);
            EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()));
            // and a sort label keeps clear of the sort toggles beside it
            for (const char* toggle : {"bSortJSONOrder", "lSortPOIOrder"})
                if (QByteArrayView(name).startsWith("lSort") && label->parentWidget() == w.control(toggle)->parentWidget()) {
                    EXPECT_LT(label->geometry().right(), w.control(toggle)->geometry().left());
                }
        }
    }
}

// With each side at its first width, the find field shows its whole placeholder beside the code page
// drop-down, with either font.
TEST_P(AppFont, FindFieldShowsItsWholePlaceholder) {
    for (const char* language : {"de", "en"}) {
        SCOPED_TRACE(language);
        TTestWindow w{QString::fromLatin1(language)};
        w.main.OpenDumpFile(writePOIFile(w.dir, QStringLiteral("in.ov2"), {{"A", "", 1, 1}}));
        w.main.OpenPOIFile(writePOIFile(w.dir, QStringLiteral("p.ov2"), {{"A", "", 1, 1}}));
        QApplication::processEvents();
        for (const char* pane : {"JSON", "POI"}) {
            SCOPED_TRACE(pane);
            const auto* find = w.control<QLineEdit>(("eFind" + std::string(pane)).c_str());
            ASSERT_NE(find, nullptr);
            ASSERT_FALSE(find->placeholderText().isEmpty());
            EXPECT_GE(textRoom(find), find->fontMetrics().horizontalAdvance(find->placeholderText()))
                << "a field " << find->width() << " wide in a pane " << find->parentWidget()->width() << " wide";
        }
    }
}

// The code page drop-down is as wide as the entry it shows in the window's language, also after
// another page is chosen, and its list opens as wide as its longest entry; the find field beside it
// keeps clear of it.
TEST_P(AppFont, CodePageBoxFitsItsEntries) {
    for (const char* language : {"de", "en", "fr"}) {
        SCOPED_TRACE(language);
        TTestWindow w{QString::fromLatin1(language)};
        w.main.OpenPOIFile(writePOIFile(w.dir, QStringLiteral("p.ov2"), {{"A", "", 1, 1}}));
        QApplication::processEvents();
        for (const char* pane : {"JSON", "POI"}) {
            SCOPED_TRACE(pane);
            auto* box = w.control<QComboBox>(("cbCodePage" + std::string(pane)).c_str());
            const auto* find = w.control(("eFind" + std::string(pane)).c_str());
            ASSERT_TRUE(box && find);
            int longest = 0;
            int widest = 0;
            for (int i = 0; i < box->count(); ++i) {
                const int advance = box->fontMetrics().horizontalAdvance(box->itemText(i));
                if (advance > longest) {
                    longest = advance;
                    widest = i;
                }
            }
            for (const int index : {box->currentIndex(), widest}) {
                box->setCurrentIndex(index);
                QApplication::processEvents();
                SCOPED_TRACE(box->currentText().toStdString());
                EXPECT_GE(box->width(), box->sizeHint().width());
                EXPECT_GE(textRoom(box), box->fontMetrics().horizontalAdvance(box->currentText()));
                EXPECT_LT(find->geometry().right(), box->geometry().left());
                EXPECT_GE(find->width(), find->minimumSizeHint().width());
            }
            box->showPopup();
            QApplication::processEvents();
            EXPECT_GT(box->view()->viewport()->width(), longest);
            box->hidePopup();
        }
    }
}

// The note that offers a code page shows its whole text, wrapped beside its button where it needs
// to, and the list starts below it.
TEST_P(AppFont, CodePageNoteTextBesideItsButton) {
    for (const char* language : {"de", "en", "fr"}) {
        SCOPED_TRACE(language);
        TTestWindow w{QString::fromLatin1(language)};
        w.main.OpenPOIFile(writePOIFile(w.dir, QStringLiteral("p.ov2"), greekNames));
        QApplication::processEvents();
        auto* note = w.control<TCodePageNote>("pCodePageNotePOI");
        ASSERT_TRUE(note && note->isVisible());
        const QLabel* text = nullptr;
        for (const QLabel* l : note->findChildren<QLabel*>())
            if (!l->text().isEmpty())
                text = l;
        ASSERT_NE(text, nullptr);
        const QRect drawn = drawnText(text);
        EXPECT_TRUE(text->geometry().contains(drawn)) << "the text is cut";
        EXPECT_FALSE(drawn.intersects(note->UseButton()->geometry())) << "the text runs under its button";
        EXPECT_LE(note->UseButton()->geometry().bottom(), note->contentsRect().bottom());
        EXPECT_GE(w.control("lvPOI")->mapTo(&w.main, QPoint(0, 0)).y(),
                  note->mapTo(&w.main, QPoint(0, note->height())).y());
    }
}

// A path too long for its label loses characters in its folders: the file's name stays whole,
// also a long one, and so does the start of the path.
TEST_P(AppFont, PathLabelsKeepTheFileName) {
    TempDir dir;
    const QString folders = QStringLiteral("exports/of_my_account/downloaded_in_2024/kept");
    QDir().mkpath(dir.path(folders));
    for (const QString& name : {QStringLiteral("account_data_2024.ov2"), QStringLiteral("x.ov2")}) {
        SCOPED_TRACE(name.toStdString());
        const QString file = writePOIFile(dir, folders + u'/' + name, {{"A", "", 1, 1}});
        TTestWindow w;
        w.main.OpenPOIFile(file);
        QApplication::processEvents();
        auto* label = w.control<TPathLabel>("lPOI");
        ASSERT_NE(label, nullptr);
        const QString shown = label->Shown();
        EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(u'/' + name)) << shown.toStdString();
        const QFontMetrics metrics = label->fontMetrics();
        if (label->contentsRect().width() - metrics.horizontalAdvance(u'/' + name) >=
            metrics.horizontalAdvance(file.left(4) + QChar(0x2026))) {
            EXPECT_TRUE(shown.startsWith(file.left(2))) << shown.toStdString();
        }
        EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width());
    }
}
