// The history of the textures: every texture asked for is a step; Undo and
// Redo make the one before or after again, controls and all; a drag of the
// slider or a burst of its keys is one step; a cancelled rebuild leaves none;
// the random sequence goes on as if nothing had been undone.
#include <map>
#include <memory>

#include <QAction>
#include <QClipboard>
#include <QColorDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QToolButton>
#include <QWheelEvent>

#include "AppTest.h"
#include "app/dialogs/ColorDialog.h"
#include "app/dialogs/Size.h"
#include "app/dialogs/SpinEdit.h"
#include "app/history/ParametersDialog.h"
#include "app/history/TextureCache.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Presses the keys where the focus is, as the keyboard does.
void Press(const QKeySequence& keys)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : MainForm;
    QTest::keySequence(target, keys);
}

const QKeySequence Undo(QStringLiteral("Ctrl+Z")), Redo(QStringLiteral("Ctrl+Shift+Z")), RedoToo(QStringLiteral("Ctrl+Y"));

std::vector<TTextureInputs> Steps() { return History().Steps().Steps(); }

// What the window shows of the inputs: the controls, the fields, the
// dialogs' values, the texture and its working file.
void ShowsTexture(const TTextureInputs& inputs)
{
    QCOMPARE(MainForm->Inputs(), inputs);
    QCOMPARE(MainForm->ContrastBar->value(), inputs.Contrast);
    QCOMPARE(MainForm->SmoothBtn->isChecked(), inputs.Smooth);
    QCOMPARE(SizeForm->EditWidth->Value(), inputs.Width);
    QCOMPARE(SizeForm->EditHeight->Value(), inputs.Height);
    QCOMPARE(MainForm->ColorDialog1->Color(), inputs.Color);
    AwaitTexture();
    QCOMPARE(MainForm->TextureInputs(), inputs);
    const TextureBitmap made = MadeDirectly(inputs);
    QVERIFY(Pixels(MainForm->Texture()) == Pixels(made));
    QVERIFY(MainForm->Texture().Palette() == made.Palette());
    QCOMPARE(FileBytes(MainForm->TempDir + WorkingTextureName), Bmp8Of(made));
}

// Sets the clipboard's text and pastes it with the key.
void PasteText(const QString& text)
{
    QApplication::clipboard()->setText(text);
    Press(QKeySequence(QStringLiteral("Ctrl+V")));
}

// Each way of changing the texture, as the user does it.
void Change(const QString& how)
{
    if (how == "contrast") {
        MainForm->ContrastBar->setValue(37);
    } else if (how == "smooth") {
        MainForm->SmoothBtn->click();
    } else if (how == "size") {
        ModalSequence size({[](QWidget*) {
            SizeForm->EditWidth->SetValue(45);
            SizeForm->EditHeight->SetValue(130);
            SizeForm->BitBtn1->click();
        }});
        MainForm->SizeBtn->click();
        QCOMPARE(size.Met, 1u);
    } else if (how == "color") {
        ModalSequence color({[](QWidget* modal) {
            auto* dialog = qobject_cast<QColorDialog*>(modal);
            QVERIFY(dialog);
            dialog->setCurrentColor(QColor(0x33, 0x66, 0x99));
            dialog->accept();
        }});
        MainForm->ColorBtn->click();
        QCOMPARE(color.Met, 1u);
    } else if (how == "generate") {
        MainForm->GenerateBtn->click();
    } else if (how == "parameters") {
        ModalSequence parameters({[](QWidget* modal) {
            auto* dialog = qobject_cast<TParametersForm*>(modal);
            QVERIFY(dialog);
            dialog->EditWaveGain->setText(QStringLiteral("0.25"));
            dialog->EditRingFreq->setText(QStringLiteral("0.125"));
            dialog->accept();
        }});
        Press(QKeySequence(QStringLiteral("Ctrl+I")));
        QCOMPARE(parameters.Met, 1u);
    } else if (how == "paste") {
        PasteText("velmora-render --size 64x48 --params 0.5,0.75 --contrast 44 --color 336699 --no-smooth");
    } else {
        QFAIL("no such change");
    }
}

}  // namespace

class HistoryTest : public QObject {
    Q_OBJECT

private slots:
    // Back through every texture and forward again, by the keys, then a new
    // change where the forward part was.
    void undoAndRedoInOrder()
    {
        TProgram program;
        Focus(MainForm->GenerateBtn);
        std::vector<TTextureInputs> made{MainForm->Inputs()};
        for (int k = 0; k < 3; ++k) {
            Press(QKeySequence(QStringLiteral("Ctrl+G")));
            made.push_back(MainForm->Inputs());
        }
        QVERIFY2(Steps() == made, qPrintable(StepsText()));
        QSignalSpy rebuilt(MainForm, &TMainForm::TextureRebuilt);
        for (std::size_t k = made.size() - 1; k-- > 0;) {
            Press(Undo);
            ShowsTexture(made[k]);
        }
        QCOMPARE(rebuilt.size(), 3);
        Press(Undo);  // nothing before the first
        QCOMPARE(rebuilt.size(), 3);
        for (std::size_t k = 1; k < made.size(); ++k) {
            Press(k % 2 ? Redo : RedoToo);
            ShowsTexture(made[k]);
        }
        Press(Redo);  // nothing after the last
        QCOMPARE(rebuilt.size(), 6);
        QVERIFY2(Steps() == made, qPrintable(StepsText()));

        Press(Undo);
        Press(Undo);
        MainForm->SmoothBtn->click();
        made.resize(2);
        made.push_back(MainForm->Inputs());
        QVERIFY2(Steps() == made, qPrintable(StepsText()));
        QVERIFY(!History().CanRedo());
        Press(Undo);
        ShowsTexture(made[1]);
    }

    void everyInputComesBack_data()
    {
        QTest::addColumn<QString>("how");
        for (const char* how : {"contrast", "smooth", "size", "color", "generate", "parameters", "paste"})
            QTest::newRow(how) << how;
    }

    // Every kind of change is one step, and going back sets every control
    // and dialog as it was; Tile is no step.
    void everyInputComesBack()
    {
        QFETCH(QString, how);
        TProgram program;
        Focus(MainForm->GenerateBtn);
        const TTextureInputs before = MainForm->Inputs();
        Change(how);
        const TTextureInputs after = MainForm->Inputs();
        QVERIFY(after != before);
        MainForm->TileBtn->click();
        QCOMPARE(History().Steps().Steps().size(), 2u);
        Focus(MainForm->TileBtn);
        Press(Undo);
        ShowsTexture(before);
        // The colour dialog opens at the colour restored.
        QColor offered;
        ModalSequence look({[&](QWidget* modal) { offered = qobject_cast<QColorDialog*>(modal)->currentColor(); }});
        MainForm->ColorBtn->click();
        QCOMPARE(TColorOf(offered), before.Color);
        Focus(MainForm->TileBtn);
        Press(Redo);
        ShowsTexture(after);
    }

    // Beyond the limit the oldest steps go, and the oldest kept is as far
    // back as Undo goes.
    void oldestStepsGo()
    {
        TProgram program;
        History().SetLimit(3);
        std::vector<TTextureInputs> asked{MainForm->Inputs()};
        for (const int contrast : {21, 22, 23}) {
            MainForm->ContrastBar->setValue(contrast);
            asked.push_back(MainForm->Inputs());
        }
        const std::vector<TTextureInputs> kept(asked.end() - 3, asked.end());
        QVERIFY2(Steps() == kept, qPrintable(StepsText()));
        History().Undo();
        History().Undo();
        QVERIFY(!History().CanUndo());
        ShowsTexture(kept.front());
    }

    // A drag of the slider asks for a texture at every position, and is one
    // step; a drag back to where it began is none.
    void dragIsOneStep()
    {
        TProgram program;
        QSlider* slider = MainForm->ContrastBar;
        const TTextureInputs before = MainForm->Inputs();
        QSignalSpy rebuilt(MainForm, &TMainForm::TextureRebuilt);
        slider->setSliderDown(true);
        for (int position = 22; position <= 40; position += 3)
            slider->setSliderPosition(position);
        slider->setSliderDown(false);
        QCOMPARE(rebuilt.size(), 7);
        QCOMPARE(Steps().size(), 2u);
        QCOMPARE(Steps().back().Contrast, 40);

        slider->setSliderDown(true);
        for (int position : {45, 30, 12, 40})
            slider->setSliderPosition(position);
        slider->setSliderDown(false);
        QCOMPARE(Steps().size(), 2u);
        slider->setSliderDown(true);
        for (int position : {35, 30})
            slider->setSliderPosition(position);
        slider->setSliderDown(false);
        QCOMPARE(Steps().size(), 3u);

        History().Undo();
        History().Undo();
        ShowsTexture(before);
    }

    // Moves by keys and the wheel less than a second apart are one step;
    // a pause of a second, or another change, begins the next.
    void burstOfKeysIsOneStep()
    {
        TProgram program;
        auto now = TTextureHistory::Clock::now();
        History().Now = [&] { return now; };
        const auto later = [&](int milliseconds) { now += std::chrono::milliseconds(milliseconds); };
        QSlider* slider = MainForm->ContrastBar;
        Focus(slider);
        for (int k = 0; k < 5; ++k, later(999))
            QTest::keyClick(slider, Qt::Key_Down);
        QTest::keyClick(slider, Qt::Key_PageDown);
        QCOMPARE(Steps().size(), 2u);
        QCOMPARE(Steps().back(), MainForm->Inputs());
        QCOMPARE(slider->value(), 30);

        later(1000);
        QTest::keyClick(slider, Qt::Key_Up);
        later(500);
        QWheelEvent wheel(QPointF(8, 40), slider->mapToGlobal(QPointF(8, 40)), {}, QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(slider, &wheel);
        QCOMPARE(Steps().size(), 3u);
        QVERIFY(slider->value() != 29);

        MainForm->SmoothBtn->click();
        QTest::keyClick(slider, Qt::Key_Down);
        QCOMPARE(Steps().size(), 5u);
        // A key at the end of the range moves nothing and asks for nothing.
        slider->setValue(slider->maximum());
        QTest::keyClick(slider, slider->invertedControls() ? Qt::Key_Down : Qt::Key_Up);
        MainForm->GenerateBtn->click();
        QCOMPARE(Steps().size(), 7u);
    }

    // Going back and forth, pasting a seed and typing parameters draw
    // nothing: the next Generate goes on with the program's sequence.
    void randomSequenceGoesOn()
    {
        TProgram program;
        RandomGenerator expected = ProgramRandom();
        Focus(MainForm->GenerateBtn);
        MainForm->GenerateBtn->click();
        TextureParameters drawn = DrawTextureParameters(expected);
        QCOMPARE(MainForm->WaveGain, drawn.WaveGain);
        Press(Undo);
        Press(Redo);
        Press(Undo);
        PasteText("velmora-render --seed 3 --size 50x50");
        Change("parameters");
        MainForm->GenerateBtn->click();
        drawn = DrawTextureParameters(expected);
        QCOMPARE(MainForm->WaveGain, drawn.WaveGain);
        QCOMPARE(MainForm->RingFreq, drawn.RingFreq);
    }

    void keptTexturesShowAtOnce_data()
    {
        QTest::addColumn<int>("kept");  // textures within the budget; -1 for the default budget
        QTest::addColumn<QString>("steps");  // U or R for Undo or Redo, + when its texture shows within the call
        QTest::newRow("all kept") << -1 << "U+ U+ U+ R+ R+ R+";
        QTest::newRow("two kept") << 2 << "U+ U- R+ R- U+ U-";
        QTest::newRow("none kept") << 0 << "U- U- R- R-";
    }

    // Undo and Redo show a texture kept from before within the call, the
    // very one shown before; one beyond the budget is made again beside the
    // window, as every texture of a million pixels is. Either way it is the
    // texture its inputs make, and its working file is written.
    void keptTexturesShowAtOnce()
    {
        QFETCH(int, kept);
        QFETCH(QString, steps);
        TProgram program;
        TTextureCache& cache = MainForm->KeptTextures();
        constexpr int side = 1000;
        if (kept >= 0)
            cache.SetBudget(kept * TTextureCache::BytesOf(TextureBitmap(side, side)));
        TTextureInputs inputs = MainForm->Inputs();
        inputs.Width = inputs.Height = side;
        MainForm->ShowInputs(inputs);
        MainForm->RebuildTexture();
        AwaitTexture();
        // The texture each step showed last, by its place in the history.
        std::map<std::size_t, std::shared_ptr<const TextureBitmap>> shown{
            {History().Steps().Cursor(), MainForm->TextureSnapshot()}};
        for (int k = 0; k < 3; ++k) {
            MainForm->GenerateBtn->click();
            AwaitTexture();
            shown[History().Steps().Cursor()] = MainForm->TextureSnapshot();
        }
        for (const QString& step : steps.split(' ')) {
            step[0] == u'U' ? History().Undo() : History().Redo();
            const TTextureInputs asked = History().Steps().Current();
            const std::size_t at = History().Steps().Cursor();
            if (step[1] == u'+') {
                QCOMPARE(MainForm->TextureInputs(), asked);
                QVERIFY(MainForm->TextureSnapshot() == shown[at]);
            } else {
                QVERIFY(MainForm->TextureInputs() != asked);
                QVERIFY(!MainForm->TextureSettled());
            }
            ShowsTexture(asked);
            QVERIFY(cache.Bytes() <= cache.Budget());
            shown[at] = MainForm->TextureSnapshot();
        }
    }

    void cancelledTextureLeavesNoStep_data()
    {
        QTest::addColumn<QString>("cancelled");
        QTest::newRow("a new texture") << "new";
        QTest::newRow("an undo") << "undo";
        QTest::newRow("a change after an undo") << "change after undo";
    }

    // Cancelled while being made, a texture leaves no step, and the history
    // is as it was when the texture on show was made.
    void cancelledTextureLeavesNoStep()
    {
        QFETCH(QString, cancelled);
        TProgram program;
        // An undo has to make its texture to be cancelled: none is kept.
        MainForm->KeptTextures().SetBudget(0);
        const TTextureInputs first = MainForm->Inputs();
        ModalSequence size({[](QWidget*) {
            SizeForm->EditWidth->SetValue(2000);
            SizeForm->EditHeight->SetValue(2000);
            SizeForm->BitBtn1->click();
        }});
        MainForm->SizeBtn->click();
        AwaitTexture();
        Focus(MainForm->GenerateBtn);
        MainForm->ContrastBar->setValue(30);
        AwaitTexture();
        const std::vector<TTextureInputs> settled = Steps();
        const TTextureInputs shown = MainForm->Inputs();
        QCOMPARE(settled.size(), 3u);

        if (cancelled == "new") {
            MainForm->GenerateBtn->click();
        } else if (cancelled == "undo") {
            History().Undo();
        } else {
            History().Undo();
            MainForm->SmoothBtn->click();
            QCOMPARE(Steps().size(), 3u);  // the one ahead made room for it
        }
        QVERIFY(!MainForm->TextureSettled());
        QTest::keyClick(MainForm, Qt::Key_Escape);
        QVERIFY2(Steps() == settled, qPrintable(StepsText()));
        QCOMPARE(History().Steps().Cursor(), 2u);
        ShowsTexture(shown);
        History().Undo();
        History().Undo();
        ShowsTexture(first);
    }
};

VELMORA_APP_TEST_MAIN(HistoryTest)
#include "HistoryTest.moc"
