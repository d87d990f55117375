/*
 * Mixes sound on the caller's thread up to a given time in seconds, with no device asking for it.
 * With a recording open, the recording mixes and counts the frames; otherwise fillBuffer's output
 * is dropped and framesMixed keeps the count. openAudio zeroes both counters, so resumeAudioPace
 * has to come after it.
 */
#include <array>
#include <mutex>

#include "platform/headless/headless.h"
#include "sound/audio_lock.h"
#include "sound/fill_buffer.h"
#include "sound/wav_sink.h"

std::atomic<bool> deviceOpen{false};

namespace {

WavSink recording;
bool recordingOpen = false;
int64_t framesMixed = 0;
int64_t framesBefore = 0;  // mixed before the recording began, by a run a save was made in

}  // namespace

bool recordAudioTo(const std::string& path, std::string& message) {
    recordingOpen = recording.open(path, message);
    return recordingOpen;
}

void openAudio() {
    framesMixed = 0;
    framesBefore = 0;
    deviceOpen = true;
}

void closeAudio() { deviceOpen = false; }

// The paced device always opens.
std::string audioProblem() { return ""; }

bool paceAudio(double seconds) {
    if (!deviceOpen) return true;
    if (recordingOpen) {
        // As mixUntil does, counting the frames mixed before the recording.
        while (static_cast<double>(framesBefore + recording.framesWritten()) < seconds * 44100.0)
            if (!recording.mixBuffer()) return false;
        return true;
    }
    std::array<StereoFrame, framesPerBuffer> buffer;
    while (static_cast<double>(framesMixed) < seconds * 44100.0) {
        // Taken anew for each buffer, so another thread waiting for the lock can get in between
        // two of them.
        std::lock_guard<std::mutex> hold(audioLock);
        fillBuffer(buffer.data());
        framesMixed += framesPerBuffer;
    }
    return true;
}

// Rounds up to whole buffers as paceAudio's loop does, so pacing to the same time again mixes
// nothing.
void resumeAudioPace(double seconds) {
    int64_t buffers = 0;
    while (static_cast<double>(buffers * framesPerBuffer) < seconds * 44100.0) ++buffers;
    framesMixed = framesBefore = buffers * framesPerBuffer;
}

bool finishAudioRecording() {
    if (!recordingOpen) return true;
    recordingOpen = false;
    return recording.close();
}
