/*
 * Decodes an Ogg stream of Theora pictures and optional Vorbis sound into two queues, each entry
 * stamped with clip time. DecodeNextFrame fills them on the worker; GetNextFrame, PopFrame and
 * Update empty them against the timer. _queueLock guards the queues and their state flags,
 * _decodeLock the demuxer and decoders; where both are held, the decode lock is taken first.
 * Restart raises _generation, so that work begun before it is discarded on arrival. Open has to
 * succeed before frames are decoded, since it creates the decoder and sets the size and rate.
 */
#include "platform/video/TheoraVideoClip.h"

#include "platform/Deterministic.h"
#include "platform/video/TheoraAudioInterface.h"
#include "platform/video/TheoraDataSource.h"
#include "platform/video/TheoraTimer.h"
#include "platform/video/TheoraVideoManager.h"

#include <algorithm>
#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <chrono>
#include <cstring>

namespace
{
constexpr int READ_CHUNK = 4096;
// Sound is handed to the audio interface this far ahead of the clock, seconds.
constexpr float AUDIO_LEAD = 0.25f;

inline unsigned char Clamp255(int value)
{
    return static_cast<unsigned char>(value < 0 ? 0 : (value > 255 ? 255 : value));
}
} // namespace

// The Ogg demuxer and both decoders for one pass over the stream. Worker thread (and the
// creating thread while the clip is opened), under the decode lock.
struct TheoraVideoClip::Decoder
{
    ogg_sync_state sync;
    ogg_page page;
    // Both stream states hold nothing valid until hasTheora or hasVorbis is set, and are used and
    // cleared only by those flags.
    ogg_stream_state theoraStream;
    ogg_stream_state vorbisStream;
    th_info info;
    th_comment comment;
    th_setup_info* setup = nullptr;
    th_dec_ctx* context = nullptr;
    vorbis_info vorbisInfo;
    vorbis_comment vorbisComment;
    vorbis_dsp_state vorbisDsp;
    vorbis_block vorbisBlock;
    bool hasTheora = false;
    bool hasVorbis = false;
    // True once vorbisDsp and vorbisBlock are set up. hasVorbis alone does not mean that: the
    // stream may be there while its synthesis did not start.
    bool isVorbisReady = false;
    int frameNumber = 0;       // next frame of this pass
    double timeBase = 0;       // clock time at which this pass starts
    long long audioFrames = 0; // sample frames decoded in this pass

    Decoder()
    {
        ogg_sync_init(&sync);
        th_info_init(&info);
        th_comment_init(&comment);
        vorbis_info_init(&vorbisInfo);
        vorbis_comment_init(&vorbisComment);
    }

    // ReadHeaders can stop halfway, so the flags tell which parts were started. The block and the
    // synthesis state go before vorbisInfo, which the synthesis state points to.
    ~Decoder()
    {
        if (isVorbisReady)
        {
            vorbis_block_clear(&vorbisBlock);
            vorbis_dsp_clear(&vorbisDsp);
        }
        if (hasVorbis)
        {
            ogg_stream_clear(&vorbisStream);
        }
        vorbis_comment_clear(&vorbisComment);
        vorbis_info_clear(&vorbisInfo);
        if (context != nullptr)
        {
            th_decode_free(context);
        }
        // setup is still null if no setup header was read; th_setup_free accepts that.
        th_setup_free(setup);
        if (hasTheora)
        {
            ogg_stream_clear(&theoraStream);
        }
        th_comment_clear(&comment);
        th_info_clear(&info);
        ogg_sync_clear(&sync);
    }

    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // The next page of the file into page; false at the end of the data.
    bool ReadPage(TheoraDataSource& source)
    {
        // A result of 0 asks for more bytes and -1 reports bytes skipped to find the next page;
        // both lead to another chunk. The page points into sync's own buffer, so it has to be
        // queued before the next read.
        while (ogg_sync_pageout(&sync, &page) != 1)
        {
            char* buffer = ogg_sync_buffer(&sync, READ_CHUNK);
            const int count = source.Read(buffer, READ_CHUNK);
            if (count <= 0)
            {
                return false;
            }
            ogg_sync_wrote(&sync, count);
        }
        return true;
    }

    void QueuePage()
    {
        // A page of another stream is refused by serial number.
        if (hasTheora)
        {
            ogg_stream_pagein(&theoraStream, &page);
        }
        if (hasVorbis)
        {
            ogg_stream_pagein(&vorbisStream, &page);
        }
    }

    // Finds the streams, reads three headers for each and starts the decoders. Ogg puts the first
    // pages of all its streams ahead of everything else, so the first page that is not one of them
    // (pastBos) closes the search. Picture or sound packets that arrive with the last headers stay
    // queued in the streams for DecodeNextFrame.
    bool ReadHeaders(TheoraDataSource& source, std::string& error)
    {
        int theoraHeaders = 0;
        int vorbisHeaders = 0;
        bool pastBos = false;
        ogg_packet packet;
        while (!pastBos || (hasTheora && theoraHeaders < 3) || (hasVorbis && vorbisHeaders < 3))
        {
            if (!ReadPage(source))
            {
                error = hasTheora ? "the file ends inside its headers" : "no Theora stream";
                return false;
            }
            if (!pastBos && ogg_page_bos(&page))
            {
                ogg_stream_state test;
                ogg_stream_init(&test, ogg_page_serialno(&page));
                ogg_stream_pagein(&test, &page);
                // The kind of a stream shows only in its first packet. Peeking leaves the packet
                // in place, so that Vorbis can try it after Theora has refused it.
                if (ogg_stream_packetpeek(&test, &packet) == 1)
                {
                    if (!hasTheora && th_decode_headerin(&info, &comment, &setup, &packet) > 0)
                    {
                        ogg_stream_packetout(&test, &packet);
                        // The copy takes over the heap buffers test points to, so test must not be
                        // cleared on this path; theoraStream would be left with freed memory.
                        std::memcpy(&theoraStream, &test, sizeof(test));
                        hasTheora = true;
                        theoraHeaders = 1;
                        continue;
                    }
                    if (!hasVorbis && vorbis_synthesis_headerin(&vorbisInfo, &vorbisComment, &packet) == 0)
                    {
                        ogg_stream_packetout(&test, &packet);
                        std::memcpy(&vorbisStream, &test, sizeof(test));
                        hasVorbis = true;
                        vorbisHeaders = 1;
                        continue;
                    }
                }
                // A stream of another kind is ignored.
                ogg_stream_clear(&test);
                continue;
            }
            pastBos = true;
            if (!hasTheora)
            {
                error = "no Theora stream";
                return false;
            }
            // The page that ended the search may already carry further headers, so it goes to the
            // streams as well.
            QueuePage();
            while (theoraHeaders < 3 && ogg_stream_packetpeek(&theoraStream, &packet) == 1)
            {
                // Zero means that picture data came where a header was due, a negative result that
                // the header is broken.
                if (th_decode_headerin(&info, &comment, &setup, &packet) <= 0)
                {
                    error = "damaged Theora headers";
                    return false;
                }
                ogg_stream_packetout(&theoraStream, &packet);
                ++theoraHeaders;
            }
            while (hasVorbis && vorbisHeaders < 3 && ogg_stream_packetpeek(&vorbisStream, &packet) == 1)
            {
                if (vorbis_synthesis_headerin(&vorbisInfo, &vorbisComment, &packet) != 0)
                {
                    error = "damaged Vorbis headers";
                    return false;
                }
                ogg_stream_packetout(&vorbisStream, &packet);
                ++vorbisHeaders;
            }
        }
        // Both parts of the rate end up as divisors: the denominator in Open, and the rate itself
        // where a frame number becomes a time.
        if (info.pic_width == 0 || info.pic_height == 0 || info.fps_numerator == 0 || info.fps_denominator == 0)
        {
            error = "no picture size or frame rate";
            return false;
        }
        context = th_decode_alloc(&info, setup);
        if (context == nullptr)
        {
            error = "the Theora decoder does not start";
            return false;
        }
        // Sound that does not start is no error: isVorbisReady stays false and the pictures play
        // without it.
        if (hasVorbis && vorbisInfo.channels > 0 && vorbis_synthesis_init(&vorbisDsp, &vorbisInfo) == 0)
        {
            vorbis_block_init(&vorbisDsp, &vorbisBlock);
            isVorbisReady = true;
        }
        return true;
    }
};

// A precache count below 1 is raised to 1. With 0, NeedsDecoding would take an empty queue for a
// full one and ask for work only after a restart.
TheoraVideoClip::TheoraVideoClip(std::unique_ptr<TheoraDataSource> source, int precached)
    : _name(source->GetName()), _source(std::move(source)), _precached(std::max(1, precached)),
      _ownTimer(std::make_unique<TheoraTimer>()), _timer(_ownTimer.get())
{
}

TheoraVideoClip::~TheoraVideoClip()
{
    // The audio interface may be the clock; it goes first, the clock falls back to our own.
    _timer = _ownTimer.get();
    _audioInterface.reset();
}

// Reads the headers from the start of the source. The decoder is kept only if that succeeds, with
// any pages it has already queued, so decoding goes on from there without a second read.
bool TheoraVideoClip::Open(std::string& error)
{
    std::lock_guard<std::mutex> lock(_decodeLock);
    _source->Seek(0);
    auto decoder = std::make_unique<Decoder>();
    if (!decoder->ReadHeaders(*_source, error))
    {
        return false;
    }
    _width = static_cast<int>(decoder->info.pic_width);
    _height = static_cast<int>(decoder->info.pic_height);
    // A rate of 30000/1001 becomes about 29.97; an integer division would make it 29.
    _fps = static_cast<float>(static_cast<double>(decoder->info.fps_numerator) / decoder->info.fps_denominator);
    if (decoder->isVorbisReady)
    {
        _audioChannels = decoder->vorbisInfo.channels;
        _audioFrequency = static_cast<int>(decoder->vorbisInfo.rate);
    }
    _decoder = std::move(decoder);
    return true;
}

// Takes ownership and deletes the interface set before. If that one is also the clock, SetTimer
// has to move the clip to another timer first.
void TheoraVideoClip::SetAudioInterface(TheoraAudioInterface* audio)
{
    _audioInterface.reset(audio);
}

// The timer is not owned. Null brings back the clip's own, so _timer always has something to point
// to.
void TheoraVideoClip::SetTimer(TheoraTimer* timer)
{
    _timer = timer != nullptr ? timer : _ownTimer.get();
}

float TheoraVideoClip::GetTimePosition() const
{
    return _timer->GetTime();
}

// Looping may be switched on after the end was reached. Clearing _isAtEnd lets NeedsDecoding ask
// for work again, and DecodeNextFrame then meets the end of the data once more and starts a new
// pass.
void TheoraVideoClip::SetAutoRestart(bool restart)
{
    {
        std::lock_guard<std::mutex> lock(_queueLock);
        _autoRestart = restart;
        if (!restart || !_isAtEnd)
        {
            return;
        }
        _isAtEnd = false;
    }
    NotifyManager();
}

void TheoraVideoClip::Pause()
{
    _timer->Pause();
}

void TheoraVideoClip::Play()
{
    _timer->Play();
}

bool TheoraVideoClip::IsPaused() const
{
    return _timer->IsPaused();
}

// Empties the queues at once but leaves the rewinding to DecodeNextFrame, which finds
// _restartPending on its next call. A frame being decoded meanwhile carries the old generation and
// goes to the free list instead of the emptied queue.
void TheoraVideoClip::Restart()
{
    {
        std::lock_guard<std::mutex> lock(_queueLock);
        while (!_frames.empty())
        {
            _freeFrames.push_back(std::move(_frames.front()));
            _frames.pop_front();
        }
        _audio.clear();
        _isAtEnd = false;
        _restartPending = true;
        ++_generation;
    }
    _timer->Seek(0.0f);
    NotifyManager();
}

void TheoraVideoClip::Update(float dt)
{
    _timer->Update(dt);
    if (!_audioInterface || _timer->IsPaused())
    {
        return;
    }
    // With the clock at 2.0 s, packets that start at up to 2.25 s are handed over and one at 2.3 s
    // waits.
    const float limit = _timer->GetTime() + AUDIO_LEAD;
    // Due packets are moved to a local list so that InsertData runs without _queueLock and does
    // not hold up the worker.
    std::deque<AudioPacket> due;
    {
        std::lock_guard<std::mutex> lock(_queueLock);
        while (!_audio.empty() && _audio.front().time <= limit)
        {
            due.push_back(std::move(_audio.front()));
            _audio.pop_front();
        }
    }
    for (const AudioPacket& packet : due)
    {
        _audioInterface->InsertData(packet.samples.data(), static_cast<int>(packet.samples.size()));
    }
}

// Call with _queueLock held.
bool TheoraVideoClip::KnowsFrameAt(float now) const
{
    // Either a frame past now is queued (so the drop below sees every frame due by then), or the
    // worker can add none: the queue is full, or the stream is read to its end or failed.
    return !_restartPending && (_isAtEnd || _hasFailed || static_cast<int>(_frames.size()) >= _precached ||
                                (!_frames.empty() && _frames.back()->_time > now));
}

// Gives the frame to show now, or null if none is due. It stays in the queue: the pointer holds
// until PopFrame, Restart or a later call here returns the frame to the free list, where the
// worker may overwrite it.
TheoraVideoFrame* TheoraVideoClip::GetNextFrame()
{
    const float now = _timer->GetTime();
    bool dropped = false;
    TheoraVideoFrame* frame = nullptr;
    {
        std::unique_lock<std::mutex> lock(_queueLock);
        for (;;)
        {
            // A frame is dropped only when the one after it is due too. At 25 frames a second and
            // 0.10 s, those at 0.00 and 0.04 go and 0.08 stays. The last one queued is kept
            // however late it is.
            while (_frames.size() >= 2 && _frames[1]->_time <= now)
            {
                _freeFrames.push_back(std::move(_frames.front()));
                _frames.pop_front();
                ++_dropped;
                dropped = true;
            }
            // A deterministic run shows the frame due on the clip's clock, not the one the worker
            // happened to have ready: it waits for the worker to decode that far.
            if (!Platform::IsDeterministic() || KnowsFrameAt(now))
            {
                break;
            }
            // The drop may have made room, so the worker is woken before the wait. The wait checks
            // its condition first, so a frame queued while the lock was open is not missed. The
            // loop then drops again, as the new frames may make older ones late.
            lock.unlock();
            NotifyManager();
            lock.lock();
            _queueChanged.wait(lock, [this, now] { return KnowsFrameAt(now); });
        }
        if (!_frames.empty() && _frames.front()->_time <= now)
        {
            frame = _frames.front().get();
        }
    }
    if (dropped)
    {
        NotifyManager();
    }
    return frame;
}

// Ends the use of the pointer GetNextFrame gave, and wakes the manager because the queue has room
// again.
void TheoraVideoClip::PopFrame()
{
    {
        std::lock_guard<std::mutex> lock(_queueLock);
        if (_frames.empty())
        {
            return;
        }
        _freeFrames.push_back(std::move(_frames.front()));
        _frames.pop_front();
    }
    NotifyManager();
}

int TheoraVideoClip::GetNumDroppedFrames() const
{
    std::lock_guard<std::mutex> lock(_queueLock);
    return _dropped;
}

// Reading to the end is not enough: the frames still queued have to be taken out first, and a
// pending restart means that more will come.
bool TheoraVideoClip::IsDone() const
{
    std::lock_guard<std::mutex> lock(_queueLock);
    return (_isAtEnd || _hasFailed) && !_restartPending && _frames.empty();
}

// False on a timeout. True also comes when the stream ended early or failed, so it does not
// promise a queued frame.
bool TheoraVideoClip::WaitForPrecache(float timeoutSeconds)
{
    std::unique_lock<std::mutex> lock(_queueLock);
    return _queueChanged.wait_for(lock, std::chrono::duration<float>(timeoutSeconds),
                                  [this] {
                                      return !_restartPending &&
                                             (static_cast<int>(_frames.size()) >= _precached || _isAtEnd || _hasFailed);
                                  });
}

bool TheoraVideoClip::NeedsDecoding() const
{
    std::lock_guard<std::mutex> lock(_queueLock);
    if (_hasFailed)
    {
        return false;
    }
    return _restartPending || (!_isAtEnd && static_cast<int>(_frames.size()) < _precached);
}

void TheoraVideoClip::NotifyManager()
{
    if (_manager != nullptr)
    {
        _manager->Notify();
    }
}

// Reuses a returned buffer where there is one, so steady playback needs no new picture memory. A
// reused frame still holds its old picture, number and time.
std::unique_ptr<TheoraVideoFrame> TheoraVideoClip::TakeFreeFrame()
{
    std::unique_ptr<TheoraVideoFrame> frame;
    {
        std::lock_guard<std::mutex> lock(_queueLock);
        if (!_freeFrames.empty())
        {
            frame = std::move(_freeFrames.back());
            _freeFrames.pop_back();
        }
    }
    if (!frame)
    {
        frame = std::make_unique<TheoraVideoFrame>();
        // _stride counts pixels, not bytes: 512 by 272 takes 557,056 bytes.
        frame->_pixels.assign(static_cast<size_t>(_stride) * static_cast<size_t>(_height) * 4, 0);
    }
    return frame;
}

// Adds at most one frame to the queue, reading as many pages as that takes. True means a frame was
// decoded, even if a restart has made it stale; false means the end of the stream or a failure.
bool TheoraVideoClip::DecodeNextFrame()
{
    bool rewind = false;
    int generation = 0;
    {
        // The request and the generation are read in one locked step. A Restart after it sets the
        // flag again and raises _generation, so this call's output is discarded and the next call
        // rewinds.
        std::lock_guard<std::mutex> lock(_queueLock);
        rewind = _restartPending;
        _restartPending = false;
        generation = _generation;
    }

    // _queueLock has been released by now and is taken only briefly inside this lock. Code that
    // took the two the other way round could deadlock with it.
    std::lock_guard<std::mutex> decodeLock(_decodeLock);
    // Returns false for the caller to pass on. The notification matters as much as the flag:
    // WaitForPrecache and a deterministic GetNextFrame may be waiting for a frame that will not
    // come.
    auto fail = [this](const std::string& reason)
    {
        if (_manager != nullptr)
        {
            _manager->Log("Video \"" + _name + "\": " + reason);
        }
        {
            std::lock_guard<std::mutex> lock(_queueLock);
            _hasFailed = true;
        }
        _queueChanged.notify_all();
        return false;
    };
    // Starts a pass with a fresh decoder, which replaces the old one only after its headers were
    // read. timeBase is the clip time of its first frame: 0 after a restart, the end of the
    // previous pass when looping.
    auto reopen = [this](double timeBase, std::string& error)
    {
        _source->Seek(0);
        auto decoder = std::make_unique<Decoder>();
        if (!decoder->ReadHeaders(*_source, error))
        {
            return false;
        }
        decoder->timeBase = timeBase;
        _decoder = std::move(decoder);
        return true;
    };
    std::string error;
    if (rewind && !reopen(0.0, error))
    {
        return fail(error);
    }

    bool restartedEmpty = false;
    for (;;)
    {
        ogg_packet packet;
        // Packets from pages already read go first. Both 0 (no whole packet) and -1 (a gap in the
        // stream) fall through to the sound and the next page.
        if (ogg_stream_packetout(&_decoder->theoraStream, &packet) > 0)
        {
            ogg_int64_t granule = 0;
            const int result = th_decode_packetin(_decoder->context, &packet, &granule);
            // TH_DUPFRAME repeats the previous picture but still fills its own frame time, so it
            // is queued like a new one.
            if (result != 0 && result != TH_DUPFRAME)
            {
                // A damaged packet is skipped; the next key frame repairs the picture.
                continue;
            }
            std::unique_ptr<TheoraVideoFrame> frame = TakeFreeFrame();
            ConvertFrame(*frame);
            frame->_frameNumber = _decoder->frameNumber;
            // Worked out from the frame number instead of summed, so rounding errors do not pile
            // up: frame 5 of a pass that starts at 10 s, at 25 frames a second, is due at 10.2 s.
            frame->_time = static_cast<float>(_decoder->timeBase + _decoder->frameNumber / static_cast<double>(_fps));
            ++_decoder->frameNumber;
            DecodeAudioPackets(generation);
            {
                std::lock_guard<std::mutex> lock(_queueLock);
                if (generation == _generation)
                {
                    _frames.push_back(std::move(frame));
                }
                else
                {
                    _freeFrames.push_back(std::move(frame));
                }
            }
            _queueChanged.notify_all();
            return true;
        }
        DecodeAudioPackets(generation);
        if (_decoder->ReadPage(*_source))
        {
            _decoder->QueuePage();
            continue;
        }
        // End of the data: start over when looping, unless a whole pass gave no frame.
        bool autoRestart = false;
        {
            std::lock_guard<std::mutex> lock(_queueLock);
            autoRestart = _autoRestart;
            // If Restart came during this call, the end belongs to the abandoned pass and must not
            // stop the new one.
            if (!autoRestart && generation == _generation)
            {
                _isAtEnd = true;
            }
        }
        if (autoRestart && !restartedEmpty)
        {
            const int frames = _decoder->frameNumber;
            // The new pass begins where the frames of this one end: 250 frames at 25 a second from
            // 0 put it at 10 s. Frame times keep rising, and the clock runs on without a seek.
            const double timeBase = _decoder->timeBase + frames / static_cast<double>(_fps);
            if (!reopen(timeBase, error))
            {
                return fail(error);
            }
            // A pass without frames gets one more try; if the next is empty too, the clip is
            // marked as ended, as this loop would otherwise never finish.
            restartedEmpty = frames == 0;
            continue;
        }
        if (autoRestart)
        {
            std::lock_guard<std::mutex> lock(_queueLock);
            _isAtEnd = generation == _generation;
        }
        _queueChanged.notify_all();
        return false;
    }
}

// Takes out the samples the synthesis holds before feeding it the next packet, until vorbisStream
// has none to give. The caller holds _decodeLock. Samples of an old generation are decoded but not
// queued.
void TheoraVideoClip::DecodeAudioPackets(int generation)
{
    Decoder& d = *_decoder;
    if (!d.isVorbisReady)
    {
        return;
    }
    for (;;)
    {
        float** pcm = nullptr;
        const int count = vorbis_synthesis_pcmout(&d.vorbisDsp, &pcm);
        if (count > 0)
        {
            AudioPacket packet;
            // The start of this batch, as audioFrames does not include it yet. It counts samples
            // per channel: 22,050 of them at 44,100 Hz make 0.5 s, in stereo as in mono.
            packet.time = static_cast<float>(d.timeBase + static_cast<double>(d.audioFrames) / _audioFrequency);
            packet.samples.resize(static_cast<size_t>(count) * static_cast<size_t>(_audioChannels));
            for (int i = 0; i < count; ++i)
            {
                for (int c = 0; c < _audioChannels; ++c)
                {
                    // Vorbis gives one array per channel, the audio interface takes them
                    // interleaved: left 0, right 0, left 1, right 1 for stereo.
                    packet.samples[static_cast<size_t>(i) * _audioChannels + c] = pcm[c][i];
                }
            }
            d.audioFrames += count;
            // Marks the samples as used; without this, vorbis_synthesis_pcmout would return the
            // same ones for ever.
            vorbis_synthesis_read(&d.vorbisDsp, count);
            std::lock_guard<std::mutex> lock(_queueLock);
            if (generation == _generation)
            {
                _audio.push_back(std::move(packet));
            }
            continue;
        }
        ogg_packet packet;
        if (ogg_stream_packetout(&d.vorbisStream, &packet) > 0)
        {
            if (vorbis_synthesis(&d.vorbisBlock, &packet) == 0)
            {
                vorbis_synthesis_blockin(&d.vorbisDsp, &d.vorbisBlock);
            }
            continue;
        }
        return;
    }
}

// Writes the decoder's current picture as four bytes a pixel: blue, green, red and an opaque
// alpha.
void TheoraVideoClip::ConvertFrame(TheoraVideoFrame& frame)
{
    th_ycbcr_buffer planes;
    if (th_decode_ycbcr_out(_decoder->context, planes) != 0)
    {
        return;
    }
    const th_info& info = _decoder->info;
    // Chroma is halved both ways in 4:2:0, only across in 4:2:2 and not at all in 4:4:4.
    const int xShift = info.pixel_fmt == TH_PF_444 ? 0 : 1;
    const int yShift = info.pixel_fmt == TH_PF_420 ? 1 : 0;
    // The decoded planes can be larger than the picture, which starts at this offset inside them.
    const int left = static_cast<int>(info.pic_x);
    const int top = static_cast<int>(info.pic_y);
    // Rec. 601 studio range to full-range RGB, 8-bit fixed point.
    for (int y = 0; y < _height; ++y)
    {
        const unsigned char* luma = planes[0].data + static_cast<ptrdiff_t>(top + y) * planes[0].stride + left;
        const int chromaRow = (top + y) >> yShift;
        const unsigned char* cb = planes[1].data + static_cast<ptrdiff_t>(chromaRow) * planes[1].stride;
        const unsigned char* cr = planes[2].data + static_cast<ptrdiff_t>(chromaRow) * planes[2].stride;
        unsigned char* out = frame._pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(_stride) * 4;
        for (int x = 0; x < _width; ++x)
        {
            // The offset is added before the halving: left 1 and x 1 give column 1, while halving
            // each first would give 0.
            const int chromaColumn = (left + x) >> xShift;
            // The 128 rounds the later shift by 8. Luma 16 gives 0 and 235 gives 65390 >> 8 = 255;
            // luma 255 would reach 278, which is why the results are clamped.
            const int c = 298 * (luma[x] - 16) + 128;
            const int d = cb[chromaColumn] - 128;
            const int e = cr[chromaColumn] - 128;
            out[0] = Clamp255((c + 516 * d) >> 8);
            out[1] = Clamp255((c - 100 * d - 208 * e) >> 8);
            out[2] = Clamp255((c + 409 * e) >> 8);
            out[3] = 255;
            out += 4;
        }
    }
}
