#include "FileDialogs.h"

#include <QComboBox>
#include <QLineEdit>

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

TFileDialog::TFileDialog(QWidget* parent, const char* name, AcceptMode mode, const QString& filter)
    : QFileDialog(parent)
{
    setObjectName(QLatin1String(name));
    setOption(DontUseNativeDialog);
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
    connect(types, &QComboBox::currentIndexChanged, this, [this] { typedName_ = nameEdit_->text(); });
    connect(types, &QComboBox::activated, this, [this] { nameEdit_->setText(typedName_); });
}

bool TFileDialog::Execute()
{
    const bool inList = FilterIndex >= 1 && FilterIndex <= descriptions_.size();
    selectNameFilter(descriptions_.value(inList ? FilterIndex - 1 : 0));
    nameEdit_->clear();
    selectFile(FileName);
    if (exec() != QDialog::Accepted)
        return false;
    FileName = selectedFiles().value(0);
    FilterIndex = static_cast<int>(descriptions_.indexOf(selectedNameFilter())) + 1;
    return true;
}

TSavePictureDialog::TSavePictureDialog(QWidget* parent, const char* name, const QString& filter)
    : TFileDialog(parent, name, AcceptSave, filter)
{
    setOption(DontConfirmOverwrite);
}

TOpenDialog::TOpenDialog(QWidget* parent, const char* name, const QString& filter)
    : TFileDialog(parent, name, AcceptOpen, filter)
{
}

}  // namespace velmora
