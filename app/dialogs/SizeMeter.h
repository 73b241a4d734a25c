#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QObject>

#include "export/SaveTexture.h"
#include "platform/Progress.h"
#include "texture/TextureBitmap.h"

namespace velmora {

// A file of the texture made in memory, to be weighed and perhaps saved.
struct MeasuredFile {
    TextureFormat Format;
    TextureFileOptions Options;
    std::vector<std::uint8_t> Bytes;
};

// Makes the files of a texture, one after another on a thread of its own,
// from its own copy of the texture, and hands each to `done` on the thread
// that made the meter, or the error's text to `failed`. Asking again for a
// format replaces the request still waiting or cancels the file being made.
// Stop, and the destructor, cancel the file being made and wait until its
// writer has noticed: at its next row, or its next piece for PNG and WebP.
class TSizeMeter : public QObject {
public:
    TSizeMeter(TextureBitmap texture, std::function<void(const MeasuredFile&)> done,
               std::function<void(const std::string&)> failed);
    ~TSizeMeter() override;

    void Measure(TextureFormat format, const TextureFileOptions& options = {});
    void Stop();
    // Whether a file is being made or waits to be.
    bool Busy() const;
    // The texture it measures, its own copy.
    const TextureBitmap& Texture() const { return texture_; }
    // How far the file being made has come, 0 to 1; -1 when its writer cannot tell.
    double Fraction() const;
    // The files whose making was cancelled.
    int Cancelled() const;

private:
    void Run();

    TextureBitmap texture_;
    std::function<void(const MeasuredFile&)> done_;
    std::function<void(const std::string&)> failed_;
    mutable std::mutex lock_;  // guards what follows
    std::condition_variable wake_;
    std::deque<MeasuredFile> waiting_;
    std::optional<TextureFormat> making_;
    std::shared_ptr<Progress> progress_;  // of the file being made
    bool stopping_ = false;
    int cancelled_ = 0;
    std::thread worker_;
};

}  // namespace velmora
