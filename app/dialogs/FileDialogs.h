#pragma once
#include <QFileDialog>
#include <QObject>
#include <QString>
#include <QStringList>

namespace velmora {

class TFileDialogBox;

// A file dialog that keeps the name and the file type last confirmed. Always
// Qt's own dialog, the same on every desktop. Its filter is given as
// description and patterns in turn, all separated by "|", the patterns of one
// entry by ";": the list shows the descriptions as they are written and
// filters by the patterns. The name comes back as the user typed it: no
// default suffix, and picking another file type leaves it alone. The dialog
// itself is made when it is first shown; until then the window keeps only
// the name and the type.
class TFileDialog : public QObject {
    Q_OBJECT
public:
    // The path last confirmed. A name without a folder is offered in the
    // folder the dialog shows.
    QString FileName;
    // The entry of the filter last confirmed, counted from 1. A value outside
    // the list offers the first entry.
    int FilterIndex = 1;
    // Where the dialog opens until a name has been confirmed in this run; the
    // folder the program started in when empty.
    QString FirstFolder;

    // Shows the dialog modally at FileName and FilterIndex; true when the
    // user confirmed, and only then are both set to the choice. Like the
    // desktop's own dialogs it opens in the folder of the last name confirmed
    // in this run, the first time in the folder the program started in.
    bool Execute();
    // The folder of the name last confirmed in this run, else FirstFolder.
    QString Folder() const;

protected:
    TFileDialog(QWidget* parent, const char* name, QFileDialog::AcceptMode mode, const QString& filter,
                QFileDialog::Options options = {});

private:
    QFileDialog::AcceptMode mode_;
    QString filter_;
    QFileDialog::Options options_;
    TFileDialogBox* box_ = nullptr;
    QString confirmedFolder_;
};

// The save dialog of a picture: it asks nothing about overwriting, the
// program does.
class TSavePictureDialog : public TFileDialog {
    Q_OBJECT
public:
    TSavePictureDialog(QWidget* parent, const char* name, const QString& filter);
};

// The open dialog: the file need not exist.
class TOpenDialog : public TFileDialog {
    Q_OBJECT
public:
    TOpenDialog(QWidget* parent, const char* name, const QString& filter);
};

// The patterns of one filter entry as Qt matches them: "*.jpg; *.jpeg" gives
// "*.jpg" and "*.jpeg", and "*.*" every file, with or without a dot.
QStringList NamePatterns(const QString& patterns);

}  // namespace velmora
