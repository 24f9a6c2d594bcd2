// The window's everyday comfort: dialogs that follow the user's choices, labels that show whole,
// a window that fits its screen.
#include "mainstate.h"
#include "qtdialogs.h"
#include "temp_dir.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs `answer` on the file dialog the chooser opens, once it shows.
void answerFileDialog(const std::function<void(QFileDialog*)>& answer) {
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(dialog);
    });
}

} // namespace

TEST(SaveDialog, TheChosenFileTypeGivesATypedNameItsExtension) {
    TempDir dir;
    const struct {
        int filter;      // 0 OV2, 1 GPX
        QString typed;
        QString saved;
    } cases[] = {
        {1, QStringLiteral("out2"), QStringLiteral("out2.gpx")},
        {0, QStringLiteral("out3"), QStringLiteral("out3.ov2")},
        {1, QStringLiteral("out4.ov2"), QStringLiteral("out4.ov2")}, // a typed extension decides
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        TQtFileChooser chooser(nullptr);
        answerFileDialog([&](QFileDialog* dialog) {
            dialog->setOption(QFileDialog::DontUseNativeDialog);
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(types, nullptr);
            types->setCurrentIndex(c.filter);
            emit types->textActivated(types->currentText()); // as a user's choice does
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(c.typed);
            static_cast<QDialog*>(dialog)->accept(); // as OK does
        });
        const QString chosen = chooser.SaveFile(TMainState::POISaveDialog(), dir.path(QStringLiteral("p.ov2")));
        EXPECT_EQ(QFileInfo(chosen).fileName(), c.saved);
    }
}

TEST(SaveDialog, SuffixOfNameFilter) {
    EXPECT_EQ(SuffixOfNameFilter(QStringLiteral("Garmin POI (.gpx) (*.gpx)")), QStringLiteral("gpx"));
    EXPECT_EQ(SuffixOfNameFilter(QStringLiteral("TomTom Dump (.txt, .gz) (*.txt *.gz)")), QStringLiteral("txt"));
    EXPECT_EQ(SuffixOfNameFilter(QStringLiteral("All (*)")), QString());
    EXPECT_EQ(SuffixOfNameFilter(QStringLiteral("no masks")), QString());
}
