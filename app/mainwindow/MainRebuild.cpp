// TMainForm, one class in seven files; this one: remaking the texture from the
// window's inputs, beside the window when it is large, and writing the files
// that show it.
#include <atomic>
#include <memory>
#include <utility>

#include <QFile>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include "Main.h"
#include "PreviewProgress.h"
#include "app/Controls.h"
#include "app/ErrorDisplay.h"
#include "app/ErrorText.h"
#include "app/dialogs/ColorDialog.h"
#include "app/dialogs/FileDialogs.h"
#include "app/dialogs/LongWork.h"
#include "app/dialogs/Size.h"
#include "export/FileNames.h"
#include "export/SaveTexture.h"
#include "platform/WorkingFolder.h"
#include "texture/DarkVariant.h"
#include "texture/GenerateTexture.h"
#include "texture/Limits.h"

namespace velmora {

namespace {

std::size_t PixelsOf(const TextureBitmap& texture) { return std::size_t(texture.Width()) * texture.Height(); }

// Why a picture could not be written, as the line says it after a colon:
// the system's reason where it gave one.
QString FailureReason(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const FileError& error) {
        QString reason = TranslatedMessage(error.Reason());
        if (!reason.isEmpty())
            reason[0] = reason[0].toLower();
        return reason;
    } catch (const std::exception& error) {
        return TranslatedMessage(error.what());
    } catch (...) {
        return TMainForm::tr("an unknown error");
    }
}

}  // namespace

TTextureInputs TMainForm::Inputs() const
{
    return {WaveGain,      RingFreq, TexWidth, TexHeight, ContrastBar->value(), SmoothBtn->isChecked(), ColorDialog1->Color(),
            DarkAction->isChecked()};
}

void TMainForm::ShowInputs(const TTextureInputs& inputs)
{
    WaveGain = inputs.WaveGain;
    RingFreq = inputs.RingFreq;
    TexWidth = inputs.Width;
    TexHeight = inputs.Height;
    {
        const QSignalBlocker quiet(ContrastBar);
        ContrastBar->setValue(inputs.Contrast);
    }
    ShowContrastValue();
    SmoothBtn->setChecked(inputs.Smooth);
    if (DarkAction->isChecked() != inputs.Dark) {
        DarkAction->setChecked(inputs.Dark);
        ShowScheme();
    }
    ColorDialog1->SetColor(inputs.Color);
    if (SizeForm)
        SizeForm->ShowTextureSize();
}

void TMainForm::RebuildTexture()
{
    const TTextureInputs inputs = Inputs();
    emit TextureAsked(inputs);
    switch (work_) {
    case TextureWork::Generating:
        // A texture kept from before shows at once: the one being made
        // would only hold it up.
        if (kept_.Find(inputs))
            textureJob_.Cancel();
        pending_ = inputs;
        break;
    case TextureWork::Writing:
        // The files would hold a texture that is already out of date.
        textureJob_.Cancel();
        pending_ = inputs;
        break;
    case TextureWork::None:
        MakeTexture(inputs);
        break;
    }
}

void TMainForm::MakeTexture(const TTextureInputs& inputs)
{
    // The same inputs make the same pixels: a texture kept from before is the one.
    if (std::shared_ptr<const TextureBitmap> kept = kept_.Find(inputs)) {
        TextureMade(inputs, std::move(kept));
        WriteTextureFiles();
        return;
    }
    building_->SetPalette(MakeTintPalette(inputs.Color));
    building_->SetHeight(inputs.Height);
    building_->SetWidth(inputs.Width);
    auto generate = [texture = building_, inputs](Progress& progress) {
        GenerateTexture(*texture, inputs.Smooth, inputs.WaveGain, inputs.RingFreq, ContrastOf(inputs.Contrast),
                        &progress);
        if (inputs.Dark)
            MakeDark(*texture, ContrastOf(inputs.Contrast));
    };
    if (PixelsOf(*building_) < SmallTexturePixels) {
        Progress unobserved;
        generate(unobserved);
        TextureMade(inputs, std::move(building_));
        WriteTextureFiles();
        return;
    }
    work_ = TextureWork::Generating;
    textureJob_.Start(generate, [this, inputs](std::exception_ptr failure, bool cancelled) {
        work_ = TextureWork::None;
        rebuildProgress_->Stop();
        RunHandler([&] {
            if (cancelled)
                return;
            if (failure)
                std::rethrow_exception(failure);
            TextureMade(inputs, std::move(building_));
        });
        TextureWorkEnded();
    });
    rebuildProgress_->Follow(tr("Generating the texture..."),
                             [this] { return textureJob_.CurrentProgress(); }, 500, true);
}

void TMainForm::TextureMade(const TTextureInputs& inputs, std::shared_ptr<const TextureBitmap> made)
{
    std::shared_ptr<const TextureBitmap> previous = std::exchange(texture_, std::move(made));
    kept_.Keep(inputs, texture_);
    // The texture given way is made over into the next one, unless it is
    // kept or work beside the window still reads it.
    if (!building_)
        building_ = previous.use_count() == 1 ? std::const_pointer_cast<TextureBitmap>(std::move(previous))
                                              : std::make_shared<TextureBitmap>();
    shown_ = inputs;
    filesDone_ = false;
    // Qt draws only inside a paint event; repaint() runs one now.
    PaintBox1->repaint();
    emit TextureRebuilt();
}

void TMainForm::WriteTextureFiles()
{
    RestoreWorkingFolder();
    const std::string workingFile = QFile::encodeName(TempDir + WorkingTextureName).toStdString();
    // The user's page shows the current texture whenever it is loaded. A
    // picture that cannot be written ends the link, said once.
    std::optional<TextureFileChoice> background;
    std::exception_ptr refused;
    if (!SelBG->FileName.isEmpty()) {
        try {
            const QString picture = BackgroundPicture();
            CheckBackgroundName(picture);
            const bool first = !originals_.Kept(picture);
            if (originals_.KeepBeforeWriting(picture) && first)
                ShowBackgroundLink();
            background = ChooseTextureFile(QFile::encodeName(SelBG->FileName).toStdString(), SelBG->FilterIndex);
        } catch (const std::exception&) {
            refused = std::current_exception();
            EndBackgroundLink(FailureReason(refused));
        }
    }
    auto backgroundFailed = std::make_shared<std::atomic<bool>>(false);
    auto write = [texture = TextureSnapshot(), workingFile, background, backgroundFailed](Progress& progress) {
        // Made again at every change: no need to wait for the disk.
        SaveTexture(*texture, TextureFormat::Bmp8, workingFile, &progress, FileKeeping::Scratch);
        if (!background)
            return;
        try {
            SaveTexture(*texture, background->Format, background->Name, &progress);
        } catch (const WorkCancelled&) {
            throw;
        } catch (...) {
            *backgroundFailed = true;
            throw;
        }
    };
    // A failure is reported once, not again by every later step.
    filesDone_ = true;
    if (PixelsOf(Texture()) < SmallTexturePixels) {
        Progress unobserved;
        try {
            write(unobserved);
        } catch (const std::exception&) {
            if (*backgroundFailed)
                EndBackgroundLink(FailureReason(std::current_exception()));
            throw;
        }
        if (refused)
            std::rethrow_exception(refused);
        return;
    }
    work_ = TextureWork::Writing;
    textureJob_.Start(write, [this, backgroundFailed](std::exception_ptr failure, bool cancelled) {
        work_ = TextureWork::None;
        rebuildProgress_->Stop();
        filesDone_ = !cancelled;
        if (failure && !cancelled && *backgroundFailed)
            EndBackgroundLink(FailureReason(failure));
        RunHandler([&] {
            if (failure && !cancelled)
                std::rethrow_exception(failure);
        });
        TextureWorkEnded();
    });
    // Nobody asked for these files: they show only when they take long.
    rebuildProgress_->Follow(tr("Writing the texture..."),
                             [this] { return textureJob_.CurrentProgress(); }, 1000, false);
    if (refused)
        std::rethrow_exception(refused);
}

// What comes after work beside the window: the texture last asked for, the
// files of the one on show, or the page that waited for them.
void TMainForm::TextureWorkEnded()
{
    RunHandler([this] {
        if (pending_)
            MakeTexture(*std::exchange(pending_, std::nullopt));
        else if (!filesDone_ && !Texture().Empty())
            WriteTextureFiles();
    });
    if (TextureSettled() && navigation_)
        RunHandler(std::exchange(navigation_, nullptr));
}

void TMainForm::CancelRebuild()
{
    if (work_ != TextureWork::Generating)
        return;
    textureJob_.Cancel();
    pending_.reset();
    ShowInputs(shown_);
    emit RebuildCancelled();
}

bool TMainForm::AwaitTexture()
{
    const bool done = AwaitWork(
        this, tr("Generating the texture..."), [this] { return textureJob_.CurrentProgress(); },
        [this] { return TextureSettled(); });
    if (!done)
        CancelRebuild();
    return done;
}

void TMainForm::WhenTextureWritten(std::function<void()> navigate)
{
    if (TextureSettled()) {
        navigate();
        return;
    }
    navigation_ = std::move(navigate);
}

}  // namespace velmora
