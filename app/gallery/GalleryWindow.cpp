#include "GalleryWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QKeyEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "TextureLibrary.h"
#include "app/ShownNumbers.h"
#include "app/history/DraggedName.h"
#include "app/history/InputsChange.h"
#include "command/TextureCommand.h"
#include "export/WebColors.h"

namespace velmora {

namespace {

constexpr int TextureRole = Qt::UserRole;  // the texture's place in its list

}  // namespace

QString ScriptLine(const TTextureInputs& inputs)
{
    return QString::fromStdString(TextureComment(inputs) + " -o " + DraggedTextureName(inputs, std::nullopt));
}

TGalleryWindow::TGalleryWindow(QWidget* parent, TTextureLibrary& library)
    : QDialog(parent), Lists(new QTabWidget(this)), Favourites(MakeList(QStringLiteral("Favourites"))),
      Recent(MakeList(QStringLiteral("Recent"))), CopyCommands(new QPushButton(tr("Copy Commands"), this)),
      library_(library)
{
    setObjectName(QStringLiteral("GalleryWindow"));
    setWindowTitle(tr("Textures"));
    Lists->addTab(Favourites, tr("Favourites"));
    Lists->addTab(Recent, tr("Recent"));
    CopyCommands->setObjectName(QStringLiteral("CopyCommands"));
    CopyCommands->setToolTip(tr("Puts the velmora-render commands of the selected textures on the clipboard, one a line"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->addButton(CopyCommands, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(CopyCommands, &QPushButton::clicked, this, &TGalleryWindow::CopySelected);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Lists, 1);
    layout->addWidget(buttons);
    resize(640, 480);
}

QListWidget* TGalleryWindow::MakeList(const QString& name)
{
    auto* list = new QListWidget(this);
    list->setObjectName(name);
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(TTextureLibrary::ThumbnailSide, TTextureLibrary::ThumbnailSide));
    list->setGridSize(QSize(TTextureLibrary::ThumbnailSide + 40, TTextureLibrary::ThumbnailSide + 48));
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    list->setWordWrap(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->installEventFilter(this);
    // A plain click brings the texture back; with Ctrl or Shift it selects.
    connect(list, &QListWidget::itemClicked, this, [this, list](QListWidgetItem* item) {
        if (QApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier))
            return;
        const auto textures = list == Favourites ? library_.Favourites() : history_;
        emit Chosen(textures[static_cast<std::size_t>(item->data(TextureRole).toInt())]);
    });
    return list;
}

bool TGalleryWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Delete)) {
        RemoveSelected();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TGalleryWindow::ShowTextures(const std::vector<TTextureInputs>& history)
{
    history_.assign(history.rbegin(), history.rend());
    Fill(Favourites, library_.Favourites());
    Fill(Recent, history_);
}

void TGalleryWindow::Fill(QListWidget* list, const std::vector<TTextureInputs>& textures)
{
    list->clear();
    const QLocale locale = ShownNumbers();
    for (std::size_t k = 0; k < textures.size(); ++k) {
        const TTextureInputs& t = textures[k];
        const QString thumbnail = library_.ThumbnailOf(t);
        const QString text = tr("%1 \u00D7 %2\n%3, %4")
                                 .arg(locale.toString(t.Width), locale.toString(t.Height),
                                      QString::fromStdString(WebColor(t.Color)), locale.toString(t.Contrast));
        auto* item = new QListWidgetItem(QIcon(QFile::exists(thumbnail) ? thumbnail : QString()),
                                         t.Dark ? tr("%1, dark").arg(text) : text, list);
        item->setToolTip(InputsSummary(t));
        item->setData(TextureRole, static_cast<int>(k));
    }
}

std::vector<TTextureInputs> TGalleryWindow::Selected(const QListWidget* list) const
{
    const auto& textures = list == Favourites ? library_.Favourites() : history_;
    std::vector<TTextureInputs> selected;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected())
            selected.push_back(textures[static_cast<std::size_t>(list->item(row)->data(TextureRole).toInt())]);
    return selected;
}

void TGalleryWindow::RemoveSelected()
{
    auto* list = static_cast<QListWidget*>(Lists->currentWidget());
    const std::vector<TTextureInputs> selected = Selected(list);
    if (selected.empty())
        return;
    if (list == Favourites) {
        for (const TTextureInputs& inputs : selected)
            library_.RemoveFavourite(inputs);
        Fill(Favourites, library_.Favourites());
        return;
    }
    emit Removed(selected);
}

void TGalleryWindow::CopySelected()
{
    QStringList lines;
    for (const TTextureInputs& inputs : Selected(static_cast<QListWidget*>(Lists->currentWidget())))
        lines << ScriptLine(inputs);
    if (!lines.isEmpty())
        QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

}  // namespace velmora
