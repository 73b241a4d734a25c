#include "Accessibility.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QAction>
#include <QLabel>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>

#include "Controls.h"
#include "app/browser/WebBrowser.h"
#include "app/dialogs/About.h"
#include "app/dialogs/Size.h"
#include "app/dialogs/SpinEdit.h"
#include "app/mainwindow/Main.h"
#include "texture/Limits.h"

namespace velmora {

namespace {

// The keys of the window's command of that name, for the description.
QString KeysOf(const QWidget& window, const QString& command)
{
    for (const QAction* action : window.actions())
        if (action->text() == command && !action->shortcut().isEmpty())
            return action->shortcut().toString(QKeySequence::NativeText);
    return {};
}

// A command button as a screen reader sees it. Qt's own view of a tool button
// clicks it inside the screen reader's request, so that a button opening a
// modal dialog answers only once the dialog has closed, and the screen reader
// hangs meanwhile. This one answers first and clicks from the event loop.
class TAccessibleCommandButton : public QAccessibleWidget {
public:
    explicit TAccessibleCommandButton(QToolButton* button) : QAccessibleWidget(button) {}

    // A toggle reads as a check box, as Qt has it.
    QAccessible::Role role() const override
    {
        return Button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = Button()->isCheckable();
        state.checked = Button()->isChecked();
        state.pressed = Button()->isDown();
        return state;
    }

    // Named by its hint, else by its caption: a button never goes unnamed.
    QString text(QAccessible::Text kind) const override
    {
        QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty())
            text = !Button()->text().isEmpty() ? QString(Button()->text()).remove(QLatin1Char('&')) : Button()->toolTip();
        return text;
    }

    QStringList actionNames() const override { return QStringList{Press()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& action) override
    {
        if (action != Press())
            QAccessibleWidget::doAction(action);
        else if (Button()->isEnabled())
            QMetaObject::invokeMethod(Button(), &QAbstractButton::click, Qt::QueuedConnection);
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action != Press())
            return QAccessibleWidget::keyBindingsForAction(action);
        const QString keys = KeysOf(*Button()->window(), Button()->accessibleName());
        return keys.isEmpty() ? QStringList() : QStringList{keys};
    }

private:
    QToolButton* Button() const { return static_cast<QToolButton*>(widget()); }
    QString Press() const { return Button()->isCheckable() ? toggleAction() : pressAction(); }
};

QAccessibleInterface* CommandButtons(const QString& className, QObject* object)
{
    auto* button = qobject_cast<QToolButton*>(object);
    if (className == QLatin1String("QToolButton") && button && qobject_cast<TMainForm*>(button->window()))
        return new TAccessibleCommandButton(button);
    return nullptr;
}

void Describe(const TMainForm& form, QAbstractButton* button, const QString& what)
{
    const QString keys = KeysOf(form, button->accessibleName());
    button->setAccessibleDescription(keys.isEmpty() ? what : what + QStringLiteral(" (") + keys + QLatin1Char(')'));
}

}  // namespace

void InstallScreenReaderViews()
{
    QAccessible::installFactory(CommandButtons);
}

void DescribeForScreenReaders(TMainForm& main, TSizeForm& size, TAboutForm& about)
{
    for (int page = 0; page < main.PageControl1->count(); ++page)
        main.PageControl1->widget(page)->setAccessibleName(main.PageControl1->tabText(page).trimmed());
    main.PaintBox1->setAccessibleName(TMainForm::tr("Texture preview"));
    main.Browser->setAccessibleName(TMainForm::tr("Test page"));
    main.TestBrowser->setAccessibleName(TMainForm::tr("Your page"));

    Describe(main, main.GenerateBtn, TMainForm::tr("Makes a new texture from new random parameters"));
    Describe(main, main.SaveBtn, TMainForm::tr("Saves the texture as a BMP, JPEG or GIF file"));
    Describe(main, main.SizeBtn, TMainForm::tr("Sets the texture's width and height"));
    Describe(main, main.ColorBtn, TMainForm::tr("Chooses the texture's colour"));
    Describe(main, main.SmoothBtn, TMainForm::tr("Smooths the pattern while pressed"));
    Describe(main, main.TileBtn, TMainForm::tr("Tiles the preview while pressed; otherwise the texture is centred"));
    Describe(main, main.AboutBtn, TMainForm::tr("Shows the program's name and version"));
    Describe(main, main.ColorFontBtn, TMainForm::tr("Chooses the colour of the test page's text and links"));
    Describe(main, main.SeHTMLBtn, TMainForm::tr("Opens an HTML page of your own here"));
    Describe(main, main.SelBGBtn,
             TMainForm::tr("Chooses your page's background picture, which the texture then replaces"));
    main.ContrastBar->setAccessibleDescription(TMainForm::tr("The texture's contrast, from %1 to %2").arg(MinContrast).arg(MaxContrast));

    size.EditWidth->setAccessibleName(TSizeForm::tr("Width"));
    size.EditHeight->setAccessibleName(TSizeForm::tr("Height"));
    for (QWidget* field : {static_cast<QWidget*>(size.EditWidth), static_cast<QWidget*>(size.EditHeight)})
        field->setAccessibleDescription(TSizeForm::tr("In pixels, from %1 to %2").arg(MinSide).arg(MaxSide));

    for (TImage* logo : {about.ImageLogoOff, about.ImageLogoOn}) {
        logo->setAccessibleName(TAboutForm::tr("Logo"));
        logo->setAccessibleDescription(TAboutForm::tr("A click writes a mail to %1").arg(MailAddress));
    }
}

}  // namespace velmora
