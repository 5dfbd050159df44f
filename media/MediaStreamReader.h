#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

struct AVCodec;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct AVStream;

// The best stream of one kind in a media file, read through libavformat and
// decoded by libavcodec; what the frames become is the reader built on it.
// Not thread-safe: one thread owns it.
class MediaStreamReader {
public:
    enum class Kind { Sound, Picture };
    // Asked during blocking reads; true makes them give up.
    using Interrupted = std::function<bool()>;
    // For the user: the file has no stream of the kind; it cannot be read
    // (%1 says why, in FFmpeg's words).
    struct Notes {
        QString noStream;
        QString unreadable;
    };

    virtual ~MediaStreamReader();
    MediaStreamReader(const MediaStreamReader&) = delete;
    MediaStreamReader& operator=(const MediaStreamReader&) = delete;

    // Empty when the stream can be read; otherwise the note for the user.
    QString problem() const { return problem_; }
    // 0 when the file does not say, or claims a length no real media has.
    double durationSeconds() const;

    // Moves to a point at or before `seconds` (or to the first frame after
    // it when nothing lies before); the next frame tells where. False when
    // the file cannot seek (or reading failed).
    bool seek(double seconds);

protected:
    MediaStreamReader(QString path, Kind kind, Interrupted interrupted, Notes notes);

    // Each reader's constructor calls it, once the calls below reach it.
    void open();
    // The next decoded frame, in frame(), for the caller to unref; false at
    // the end of the stream or when reading failed (problem() then says).
    bool decodeFrame();
    void fail(int error);
    void fail(const QString& note) { problem_ = note; }

    // Nothing when the file has no stream of the kind.
    const AVStream* stream() const;
    // Nothing until the decoder is set up.
    AVCodecContext* decoder() const;
    AVFrame& frame() const;
    // A timestamp of the stream, counted from the file's start.
    std::int64_t fromStart(std::int64_t pts) const;
    // `seconds` from the file's start, as a timestamp of the stream.
    std::int64_t inStream(double seconds) const;

    // Before the decoder opens.
    virtual void configure(AVCodecContext&, const AVCodec&) {}
    // After each opening, and after each seek; FFmpeg's negative error code
    // when what the reader adds cannot follow.
    virtual int opened() = 0;
    virtual int restarted() = 0;
    // Before each packet of the stream goes to the decoder.
    virtual void sending(AVCodecContext&, const AVPacket&) {}
    // Reads the frame a seek landed on and keeps it to hand out next: its
    // time, or nothing at the end of the stream or when reading failed.
    virtual std::optional<double> land() = 0;
    // Before opening again, which drops any frame land() kept.
    virtual void forgetLanded() = 0;
    // A frame stamped this much late still counts as where it was asked for.
    virtual double landingSlackSeconds() const = 0;

private:
    struct Contexts;
    int openContexts();
    int openFormat();
    int findStream(const AVCodec*& codec);
    int openDecoder(const AVCodec& codec);
    int feed();
    // `seconds` from the file's start, in AV_TIME_BASE.
    std::int64_t inFile(double seconds) const;
    bool seekOnce(double seconds);
    bool rewind();

    QString path_;
    Kind kind_;
    Notes notes_;
    // Holds the FFmpeg contexts together with what they call back into.
    std::unique_ptr<Contexts> contexts_;
    QString problem_;
    // Nothing read since the file was opened.
    bool atStart_ = true;
};
