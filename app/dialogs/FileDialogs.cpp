#include "FileDialogs.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalBlocker>

namespace velmora {

QStringList NamePatterns(const QString& patterns)
{
    QStringList result;
    for (const QString& pattern : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = pattern.trimmed();
        result << (trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
    }
    return result;
}

namespace {

// An entry of the type list as Qt's public API takes it, with the patterns
// Qt matches in the last brackets: "JPEG  (*.jpg; *.jpeg)" and "*.jpg *.jpeg"
// give "JPEG (*.jpg *.jpeg)".
QString PublicNameFilter(const QString& description, const QString& patterns)
{
    const qsizetype open = description.lastIndexOf(QLatin1Char('('));
    return (open > 0 ? description.left(open) : description).trimmed() + QStringLiteral(" (") + patterns +
           QLatin1Char(')');
}

}  // namespace

// Qt's dialog behind a TFileDialog, made on its first showing. It adjusts
// three parts of Qt's own dialog, found by their names: the type list
// (fileTypeCombo), the name field (fileNameEdit) and the file list (listView).
// A Qt release without one of them leaves that part to Qt's public API: its
// type list then shows each entry as Qt writes it ("JPEG (*.jpg *.jpeg)"),
// and a type picked after the name may change the name's extension, as Qt's
// save dialog does; the name confirmed and the type picked are read the same
// way, so the file-name rules stay the same.
class TFileDialogBox : public QFileDialog {
    Q_OBJECT
public:
    TFileDialogBox(QWidget* parent, const QString& name, AcceptMode mode, const QString& filter, Options more);

    // TFileDialog::Execute on the dialog's name and type.
    bool Execute(QString& fileName, int& filterIndex, const QString& firstFolder);

    // Every close ends here, by a button, a key or the close box.
    void done(int result) override;

private:
    void RestoreTypedName();

    QStringList entries_;  // the type list's texts, as selectedNameFilter() returns them
    // Parts of Qt's dialog, or null where a Qt release has none of that name.
    QComboBox* types_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
    QAbstractItemView* list_ = nullptr;
    QString typedName_;
    QString lastFolder_;
};

TFileDialogBox::TFileDialogBox(QWidget* parent, const QString& name, AcceptMode mode, const QString& filter,
                               Options more)
    : QFileDialog(parent)
{
    setObjectName(name);
    setOptions(options() | DontUseNativeDialog | more);
    setAcceptMode(mode);
    setFileMode(AnyFile);
    types_ = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    nameEdit_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    list_ = findChild<QAbstractItemView*>(QStringLiteral("listView"));

    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList descriptions, patterns;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        descriptions << parts[i];
        patterns << NamePatterns(parts[i + 1]).join(QLatin1Char(' '));
    }
    // Qt reads the patterns from the text it shows, split at blanks, and
    // folds runs of blanks; so it is given the bare patterns, and its list
    // then shows the descriptions instead.
    if (types_) {
        setNameFilters(patterns);
        for (qsizetype i = 0; i < descriptions.size(); ++i)
            types_->setItemText(static_cast<int>(i), descriptions[i]);
        entries_ = descriptions;
    } else {
        QStringList filters;
        for (qsizetype i = 0; i < descriptions.size(); ++i)
            filters << PublicNameFilter(descriptions[i], patterns[i]);
        setNameFilters(filters);
        entries_ = nameFilters();
    }

    // Picking a file type makes Qt's save dialog swap the typed extension for
    // the type's; the name goes back to what it was.
    if (types_ && nameEdit_) {
        connect(types_, &QComboBox::currentIndexChanged, this, [this] { typedName_ = nameEdit_->text(); });
        connect(types_, &QComboBox::activated, this, [this] { RestoreTypedName(); });
    }
}

// While the name field has no focus, Qt takes a name that names a listed file
// for a click in the list and shortens it to the bare file name, which then
// lands in the folder shown. The name goes back untouched, with nothing
// selected in the list, so that what was typed is what is returned.
void TFileDialogBox::RestoreTypedName()
{
    if (list_)
        list_->clearSelection();
    const QSignalBlocker quiet(nameEdit_);
    nameEdit_->setText(typedName_);
}

// The completion list is a window of its own: it closes with the dialog, or
// it would stay over the main window and swallow the next click. Forgetting
// what was typed keeps a folder that finishes loading later, in this showing
// or the next, from bringing it back.
void TFileDialogBox::done(int result)
{
    if (QCompleter* completer = nameEdit_ ? nameEdit_->completer() : nullptr) {
        completer->popup()->hide();
        completer->setCompletionPrefix(QString());
    }
    QFileDialog::done(result);
}

bool TFileDialogBox::Execute(QString& fileName, int& filterIndex, const QString& firstFolder)
{
    const bool inList = filterIndex >= 1 && filterIndex <= entries_.size();
    selectNameFilter(entries_.value(inList ? filterIndex - 1 : 0));
    if (nameEdit_)
        nameEdit_->clear();
    if (!lastFolder_.isEmpty())
        setDirectory(lastFolder_);
    else if (!firstFolder.isEmpty())
        setDirectory(firstFolder);
    selectFile(fileName);
    if (exec() != QDialog::Accepted)
        return false;
    fileName = selectedFiles().value(0);
    lastFolder_ = QFileInfo(fileName).absolutePath();
    filterIndex = static_cast<int>(entries_.indexOf(selectedNameFilter())) + 1;
    return true;
}

TFileDialog::TFileDialog(QWidget* parent, const char* name, QFileDialog::AcceptMode mode, const QString& filter,
                         QFileDialog::Options options)
    : QObject(parent), mode_(mode), filter_(filter), options_(options)
{
    setObjectName(QLatin1String(name));
}

bool TFileDialog::Execute()
{
    if (!box_)
        box_ = new TFileDialogBox(static_cast<QWidget*>(parent()), objectName(), mode_, filter_, options_);
    if (!box_->Execute(FileName, FilterIndex, FirstFolder))
        return false;
    confirmedFolder_ = QFileInfo(FileName).absolutePath();
    return true;
}

QString TFileDialog::Folder() const
{
    return confirmedFolder_.isEmpty() ? FirstFolder : confirmedFolder_;
}

TSavePictureDialog::TSavePictureDialog(QWidget* parent, const char* name, const QString& filter)
    : TFileDialog(parent, name, QFileDialog::AcceptSave, filter, QFileDialog::DontConfirmOverwrite)
{
}

TOpenDialog::TOpenDialog(QWidget* parent, const char* name, const QString& filter)
    : TFileDialog(parent, name, QFileDialog::AcceptOpen, filter)
{
}

}  // namespace velmora

#include "FileDialogs.moc"
