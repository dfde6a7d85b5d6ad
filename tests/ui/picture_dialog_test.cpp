// File ▸ Export picture's dialog: the file type follows the typed name, and the name follows
// the chosen file type, so what is written is what the name says.
#include "modal_script.h"
#include "ui/main_window.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavo::ui {
namespace {

QAction* exportItem(MainWindow& window) {
    for (QAction* a : window.findChildren<QAction*>())
        if (a->text().contains(QStringLiteral("picture"), Qt::CaseInsensitive)) return a;
    return nullptr;
}

TEST(PictureDialog, TheTypeFollowsTheNameAndTheNameTheType) {
    QTemporaryDir dir;
    MainWindow window{1.0};
    window.setLanguage(Language::English);
    QAction* item = exportItem(window);
    ASSERT_NE(item, nullptr);
    QString afterSvg, filterAfterTyping;
    test::ModalScript script({[&](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        ASSERT_NE(dialog, nullptr);
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(types, nullptr);
        dialog->setDirectory(dir.path());
        // Choosing SVG renames tavo.png.
        types->setCurrentIndex(2);
        afterSvg = edit->text();
        // Typing a PNG name chooses a PNG type again.
        edit->setText(QStringLiteral("typed.png"));
        emit edit->textEdited(edit->text());
        filterAfterTyping = dialog->selectedNameFilter();
        edit->setText(dir.filePath(QStringLiteral("named.svg")));
        QMetaObject::invokeMethod(dialog, "accept");
    }});
    item->trigger();
    EXPECT_EQ(afterSvg, QStringLiteral("tavo.svg"));
    EXPECT_TRUE(filterAfterTyping.endsWith(QStringLiteral("(*.png)")))
        << filterAfterTyping.toStdString();
    QFile written(dir.filePath(QStringLiteral("named.svg")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(256).contains("<svg")) << "SVG data under its name";
}

} // namespace
} // namespace tavo::ui
