// The Save command and the three file dialogs, driven through the real
// dialogs: the names proposed, the file types offered and kept, the fix-ups
// of the name, the question before overwriting.
#include <optional>

#include <QChildEvent>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QListView>
#include <QTabWidget>
#include <QToolButton>

#include "AppTest.h"
#include "app/dialogs/FileDialogs.h"

using namespace velmora;
using namespace velmora::test;

namespace {

const QStringList PictureEntries{"BMP 24 bit (*.bmp)", "BMP 8 bit (*.bmp)", "JPEG  (*.jpg; *.jpeg)", "GIF (*.gif)"};

QToolButton* Button(const QString& name)
{
    return MainForm->findChild<QToolButton*>(name);
}

// Notes what the dialog offers as it comes up, then goes on with `then`.
ModalSequence::Act Offered(QString& name, int& entry, ModalSequence::Act then)
{
    return [&name, &entry, then](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        name = FileNameEdit(dialog)->text();
        entry = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->currentIndex() + 1;
        then(modal);
    };
}

// The name the next Save command proposes.
QString NextProposal()
{
    QString name;
    int entry = 0;
    ModalSequence look({Offered(name, entry, Cancel())});
    MainForm->SaveBtn->click();
    return name;
}

// The files below the folder, by their paths relative to it.
QStringList FilesBelow(const QString& folder)
{
    QStringList files;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The names the dialog lists in the folder it shows.
QStringList Listed(QFileDialog* dialog)
{
    auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
    QStringList names;
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row)
        names << view->model()->index(row, 0, root).data().toString();
    names.sort();
    return names;
}

// A Qt release in which the parts of the file dialog that the program
// adjusts (its type list, name field and file list) have other names: each is
// renamed the moment Qt names it, before the program can look for it.
class QtPartsRenamed : public QObject {
public:
    QtPartsRenamed() { qApp->installEventFilter(this); }
    ~QtPartsRenamed() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            connect(child, &QObject::objectNameChanged, this, [child](const QString& name) {
                if (name == QLatin1String("fileTypeCombo") || name == QLatin1String("fileNameEdit") ||
                    name == QLatin1String("listView"))
                    child->setObjectName(name + QLatin1String("Renamed"));
            });
        }
        return false;
    }
};

}  // namespace

class SaveCommandTest : public QObject {
    Q_OBJECT

private slots:
    void dialogs_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("offered");
        QTest::addColumn<bool>("save");
        QTest::newRow("SavePictureDialog1")
            << "SaveBtn" << PictureEntries + QStringList{"All Files (*.*)"} << 1 << true;
        QTest::newRow("SelBG") << "SelBGBtn"
                               << PictureEntries + QStringList{"All Supported Files (*.bmp; *.jpg; *.jpeg; *.gif; *.png; *.webp)"}
                               << 5 << true;
        QTest::newRow("SelHTML") << "SeHTMLBtn" << QStringList{"HTML (*.htm; *.html; *.shtml)", "All files (*.*)"}
                                 << 1 << false;
    }

    // Each dialog as it first comes up: Qt's own, with its file types shown
    // as written, no default suffix, no overwrite question of its own.
    void dialogs()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, entries);
        QFETCH(int, offered);
        QFETCH(bool, save);
        TProgram program;
        SaveCounter = 1;
        QString name;
        QStringList shown;
        int entry = 0;
        ModalSequence look({Offered(name, entry, [&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QCOMPARE(dialog->objectName(), QString::fromLatin1(QTest::currentDataTag()));
            QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
            QCOMPARE(dialog->acceptMode(), save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
            QCOMPARE(dialog->fileMode(), QFileDialog::AnyFile);
            QCOMPARE(dialog->defaultSuffix(), QString());
            QCOMPARE(dialog->testOption(QFileDialog::DontConfirmOverwrite), save);
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            for (int i = 0; i < types->count(); ++i)
                shown << types->itemText(i);
            dialog->reject();
        })});
        Button(button)->click();
        QCOMPARE(look.Met, 1u);
        QCOMPARE(shown, entries);
        QCOMPARE(entry, offered);
        QCOMPARE(name, button == QLatin1String("SaveBtn") ? QStringLiteral("Texture1") : QString());
    }

    void typesFilterTheList_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QStringList>("listed");
        const QStringList all{"a.bmp", "b.jpg", "c.jpeg", "d.gif", "e.png", "f", "g.htm", "h.html", "i.shtml"};
        QTest::newRow("Save, BMP 8") << "SaveBtn" << 2 << QStringList{"a.bmp"};
        QTest::newRow("Save, JPEG") << "SaveBtn" << 3 << QStringList{"b.jpg", "c.jpeg"};
        QTest::newRow("Save, all files") << "SaveBtn" << 5 << all;
        QTest::newRow("SelBG, all supported") << "SelBGBtn" << 5
                                              << QStringList{"a.bmp", "b.jpg", "c.jpeg", "d.gif", "e.png"};
        QTest::newRow("SelHTML, HTML") << "SeHTMLBtn" << 1 << QStringList{"g.htm", "h.html", "i.shtml"};
        QTest::newRow("SelHTML, all files") << "SeHTMLBtn" << 2 << all;
    }

    void typesFilterTheList()
    {
        QFETCH(QString, button);
        QFETCH(int, entry);
        QFETCH(QStringList, listed);
        TProgram program;
        QTemporaryDir folder;
        for (const char* name : {"a.bmp", "b.jpg", "c.jpeg", "d.gif", "e.png", "f", "g.htm", "h.html", "i.shtml"})
            WriteFile(folder.filePath(QLatin1String(name)), "x");
        ModalSequence look({[&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            dialog->setDirectory(folder.path());
            PickFileType(dialog, entry);
            QTRY_COMPARE(Listed(dialog), listed);
        }});
        Button(button)->click();
        QCOMPARE(look.Met, 1u);
    }

    void fixUps_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("partsRenamed");
        const struct {
            int entry;
            const char *typed, *written, *type;
        } cases[] = {{1, "pic.jpg", "pic.bmp", "BMP 24"},   {2, "pic", "pic.bmp", "BMP 8"},
                     {3, "pic", "pic.jpg", "JPEG"},         {3, "pic.JPEG", "pic.jpg", "JPEG"},
                     {3, "pic.jpeg", "pic.jpeg", "JPEG"},   {3, "pic.gif", "pic.jpg", "JPEG"},
                     {4, "my.dir/pic", "my.dir/pic.gif", "GIF"}, {5, "pic.gif", "pic.gif", "GIF"},
                     {5, "pic.jpeg", "pic.jpeg", "JPEG"},   {5, "pic.jpg", "pic.jpg", "JPEG"},
                     {5, "pic.GIF", "pic.GIF", "BMP 24"},   {5, "pic.png", "pic.png", "PNG"},
                     {5, "pic.bmp", "pic.bmp", "BMP 24"},   {5, "pic", "pic", "BMP 24"}};
        const char* entries[] = {"", "BMP 24", "BMP 8", "JPEG", "GIF", "all"};
        for (const bool renamed : {false, true})
            for (const auto& c : cases)
                QTest::addRow("%s, %s%s", entries[c.entry], c.typed, renamed ? ", Qt's parts renamed" : "")
                    << c.entry << c.typed << c.written << c.type << renamed;
    }

    // The name is typed before the type is picked, so the type never touches
    // what was typed; only the fix-up does. Where a Qt release has given the
    // parts of its dialog other names, the dialog goes by Qt's public API,
    // and a type and a name given through it save the same files.
    void fixUps()
    {
        QFETCH(int, entry);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QString, type);
        QFETCH(bool, partsRenamed);
        std::optional<QtPartsRenamed> renamed;
        if (partsRenamed)
            renamed.emplace();
        TProgram program;
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("my.dir")));
        QStringList offered;
        const ModalSequence::Act byPublicApi = [&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            QVERIFY(!FileNameEdit(dialog));
            offered = dialog->nameFilters();
            dialog->selectNameFilter(offered.value(entry - 1));
            dialog->selectFile(folder.filePath(typed));
            static_cast<QDialog*>(dialog)->accept();  // as the Save button does
        };
        ModalSequence save({partsRenamed ? byPublicApi : ConfirmFile(folder.filePath(typed), entry)});
        MainForm->SaveBtn->click();
        QCOMPARE(save.Met, 1u);
        QCOMPARE(MainForm->SavePictureDialog1->FileName, folder.filePath(typed));
        QCOMPARE(MainForm->SavePictureDialog1->FilterIndex, entry);
        QCOMPARE(FilesBelow(folder.path()), QStringList{written});
        const QByteArray bytes = FileBytes(folder.filePath(written));
        QCOMPARE(PictureType(bytes), type);
        if (type == QLatin1String("BMP 8"))
            QCOMPARE(bytes, Bmp8Of(MainForm->Texture()));
        if (partsRenamed)
            QCOMPARE(offered, (QStringList{"BMP 24 bit (*.bmp)", "BMP 8 bit (*.bmp)", "JPEG (*.jpg *.jpeg)",
                                           "GIF (*.gif)", "All Files (*)"}));
    }

    void outcomes_data()
    {
        QTest::addColumn<QString>("present");  // what stands there first: "file:name" or "folder:name"
        QTest::addColumn<QString>("typed");    // empty: the dialog is cancelled
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("error");  // the file that cannot be created
        QTest::addColumn<QString>("reason");  // the system's, on the error box's second line
        QTest::addColumn<QString>("type");   // of pic.bmp afterwards: "old" when untouched, "" when absent
        QTest::addColumn<bool>("counted");
        const int ok = QMessageBox::Ok;
        const int cancel = QMessageBox::Cancel;
        QTest::newRow("new file") << "" << "pic" << false << 0 << "" << "" << "BMP 8" << true;
        QTest::newRow("dialog cancelled") << "" << "" << false << 0 << "" << "" << "" << false;
        QTest::newRow("file after fix-up, overwritten")
            << "file:pic.bmp" << "pic" << true << ok << "" << "" << "BMP 8" << true;
        QTest::newRow("file after fix-up, declined")
            << "file:pic.bmp" << "pic" << true << cancel << "" << "" << "old" << false;
        QTest::newRow("folder after fix-up")
            << "folder:pic.bmp" << "pic" << false << 0 << "pic.bmp" << "Is a directory" << "" << false;
        QTest::newRow("folder is a file")
            << "file:blocked" << "blocked/pic" << false << 0 << "blocked/pic.bmp" << "Not a directory" << "" << false;
        QTest::newRow("missing folder")
            << "" << "missing/pic" << false << 0 << "missing/pic.bmp" << "No such file or directory" << "" << false;
    }

    // What a Save command ends in, and whether it counts: the next command
    // proposes the next number only after a file was written.
    void outcomes()
    {
        QFETCH(QString, present);
        QFETCH(QString, typed);
        QFETCH(bool, asked);
        QFETCH(int, answer);
        QFETCH(QString, error);
        QFETCH(QString, reason);
        QFETCH(QString, type);
        QFETCH(bool, counted);
        TProgram program;
        SaveCounter = 1;
        QTemporaryDir folder;
        const QString presentName = folder.filePath(present.section(QLatin1Char(':'), 1));
        if (present.startsWith(QLatin1String("file:")))
            WriteFile(presentName, "old");
        if (present.startsWith(QLatin1String("folder:")))
            QVERIFY(QDir().mkdir(presentName));

        QString proposed;
        int entry = 0;
        BoxSeen question, errorBox;
        std::vector<ModalSequence::Act> acts{
            Offered(proposed, entry, typed.isEmpty() ? Cancel() : ConfirmFile(folder.filePath(typed), 2))};
        if (asked)
            acts.push_back(Answer(question, QMessageBox::StandardButton(answer)));
        if (!error.isEmpty())
            acts.push_back(Answer(errorBox, QMessageBox::Ok));
        {
            ModalSequence save(acts);
            MainForm->SaveBtn->click();
            QCOMPARE(save.Met, acts.size());
        }
        QCOMPARE(proposed, QStringLiteral("Texture1"));
        if (asked) {
            QCOMPARE(question.Caption, QStringLiteral("Confirmation"));
            QCOMPARE(question.Text, QStringLiteral("File exists. Overwrite?"));
            QCOMPARE(question.Icon, QMessageBox::NoIcon);
            QCOMPARE(question.Buttons, QMessageBox::Ok | QMessageBox::Cancel);
        }
        if (!error.isEmpty()) {
            QCOMPARE(errorBox.Caption, QStringLiteral("ZEL"));
            QCOMPARE(errorBox.Text, QStringLiteral("Cannot create file %1.\n%2.").arg(folder.filePath(error), reason));
            QCOMPARE(errorBox.Icon, QMessageBox::Critical);
        }
        const QByteArray bytes = FileBytes(folder.filePath(QStringLiteral("pic.bmp")));
        QCOMPARE(type == QLatin1String("old") ? QString::fromLatin1(bytes) : bytes.isEmpty() ? QString() : PictureType(bytes),
                 type);
        QCOMPARE(NextProposal(), counted ? QStringLiteral("Texture2") : QStringLiteral("Texture1"));
    }

    // The dialog offers the file type of the last confirmed save; a type
    // picked in a cancelled showing is forgotten.
    void typeOfTheLastSaveIsOffered()
    {
        TProgram program;
        QTemporaryDir folder;
        QString name;
        int offered = 0;
        ModalSequence save({ConfirmFile(folder.filePath(QStringLiteral("a")), 3),
                            [](QWidget* modal) {
                                PickFileType(qobject_cast<QFileDialog*>(modal), 4);
                                qobject_cast<QDialog*>(modal)->reject();
                            },
                            Offered(name, offered, Cancel())});
        for (int i = 0; i < 3; ++i)
            MainForm->SaveBtn->click();
        QCOMPARE(save.Met, 3u);
        QCOMPARE(offered, 3);
        QCOMPARE(MainForm->SavePictureDialog1->FilterIndex, 3);
        QCOMPARE(FilesBelow(folder.path()), QStringList{"a.jpg"});
    }

    // The dialog opens in the folder of the last confirmed save, the first
    // time in the folder the program started in; a cancelled showing moves
    // nothing.
    void dialogOpensWhereTheLastSaveWent()
    {
        TProgram program;
        QTemporaryDir folder;
        QStringList shown;
        const auto noteFolder = [&shown](ModalSequence::Act then) {
            return [&shown, then](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                shown << QFileInfo(dialog->directory().absolutePath()).canonicalFilePath();
                then(modal);
            };
        };
        ModalSequence saves({noteFolder(ConfirmFile(folder.filePath(QStringLiteral("a")), 2)),
                             noteFolder([](QWidget* modal) {
                                 qobject_cast<QFileDialog*>(modal)->setDirectory(QDir::rootPath());
                                 qobject_cast<QDialog*>(modal)->reject();
                             }),
                             noteFolder(Cancel())});
        for (int i = 0; i < 3; ++i)
            MainForm->SaveBtn->click();
        QCOMPARE(saves.Met, 3u);
        const QString start = QFileInfo(program.StartFolder.path()).canonicalFilePath();
        const QString saved = QFileInfo(folder.path()).canonicalFilePath();
        QCOMPARE(shown, (QStringList{start, saved, saved}));
    }

    // Qt shortens a name that names a file the list shows to the bare file
    // name when the name field has no focus, as when a type is then picked;
    // the name keeps its folder.
    void typedFolderSurvivesTheTypeList()
    {
        TProgram program;
        QTemporaryDir folder;
        const QString typed = folder.filePath(QStringLiteral("pic.jpeg"));
        WriteFile(typed, "old");
        BoxSeen question;
        {
            ModalSequence save({ConfirmFile(typed, 3), Answer(question, QMessageBox::Ok)});
            MainForm->SaveBtn->click();
            QCOMPARE(save.Met, 2u);
        }
        QCOMPARE(question.Text, QStringLiteral("File exists. Overwrite?"));
        QCOMPARE(MainForm->SavePictureDialog1->FileName, typed);
        QCOMPARE(PictureType(FileBytes(typed)), QStringLiteral("JPEG"));
        QCOMPARE(FilesBelow(program.StartFolder.path()), QStringList());
    }

    // Qt's dialogs would keep the folders visited in settings of their own:
    // the program's settings file is all there is.
    void onlyTheProgramKeepsSettings()
    {
        QTemporaryDir home;
        {
            TProgram program(home.path());
            ModalSequence save({ConfirmFile(program.UserTemp.filePath(QStringLiteral("kept")), 2)});
            MainForm->SaveBtn->click();
            QCOMPARE(save.Met, 1u);
            QVERIFY(QFile::exists(program.UserTemp.filePath(QStringLiteral("kept.bmp"))));
        }
        const QDir settings(home.filePath(QStringLiteral("XDG_CONFIG_HOME")));
        QCOMPARE(settings.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("velmora")});
        QCOMPARE(QDir(settings.filePath(QStringLiteral("velmora"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("velmora.conf")});
    }
};

VELMORA_APP_TEST_MAIN(SaveCommandTest)
#include "SaveCommandTest.moc"
