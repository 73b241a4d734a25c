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

// Qt's dialog behind a TFileDialog, made on its first showing.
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

    QStringList descriptions_;
    QLineEdit* nameEdit_;
    QCompleter* completer_;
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

    // Qt reads the patterns from the text it shows, split at blanks, and
    // folds runs of blanks; so it is given the bare patterns, and its list
    // then shows the descriptions instead.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList patterns;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        descriptions_ << parts[i];
        patterns << NamePatterns(parts[i + 1]).join(QLatin1Char(' '));
    }
    setNameFilters(patterns);
    auto* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    for (qsizetype i = 0; i < descriptions_.size(); ++i)
        types->setItemText(static_cast<int>(i), descriptions_[i]);

    // Picking a file type makes Qt's save dialog swap the typed extension for
    // the type's; the name goes back to what it was.
    nameEdit_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    completer_ = nameEdit_->completer();
    connect(types, &QComboBox::currentIndexChanged, this, [this] { typedName_ = nameEdit_->text(); });
    connect(types, &QComboBox::activated, this, [this] { RestoreTypedName(); });
}

// While the name field has no focus, Qt takes a name that names a listed file
// for a click in the list and shortens it to the bare file name, which then
// lands in the folder shown. The name goes back untouched, with nothing
// selected in the list, so that what was typed is what is returned.
void TFileDialogBox::RestoreTypedName()
{
    findChild<QAbstractItemView*>(QStringLiteral("listView"))->clearSelection();
    const QSignalBlocker quiet(nameEdit_);
    nameEdit_->setText(typedName_);
}

// The completion list is a window of its own: it closes with the dialog, or
// it would stay over the main window and swallow the next click. Forgetting
// what was typed keeps a folder that finishes loading later, in this showing
// or the next, from bringing it back.
void TFileDialogBox::done(int result)
{
    completer_->popup()->hide();
    completer_->setCompletionPrefix(QString());
    QFileDialog::done(result);
}

bool TFileDialogBox::Execute(QString& fileName, int& filterIndex, const QString& firstFolder)
{
    const bool inList = filterIndex >= 1 && filterIndex <= descriptions_.size();
    selectNameFilter(descriptions_.value(inList ? filterIndex - 1 : 0));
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
    filterIndex = static_cast<int>(descriptions_.indexOf(selectedNameFilter())) + 1;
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
    return box_->Execute(FileName, FilterIndex, FirstFolder);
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
