// MidiFileBuilder: renders the frame records of a completed engine run as a Standard MIDI File.
//
// Only one layout is written: format 1, two tracks, division 11025 ticks per quarter note and no
// tempo event, so that at the default 120 beats per minute one 512-sample frame at 44100 Hz is
// exactly 256 ticks. The conductor track holds one text event; the note track holds the program
// change, a 12-semitone pitch-bend range and then, for every sounding frame, its controller and
// pitch-bend events, with notes starting and stopping on frame boundaries; a note that sounds to
// the last frame ends with it. Running status is never used. Use: WriteHeader, WriteEvents, Save,
// once per file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <system_error>
#include <vector>

#include "engine/conversion_engine.h"
#include "engine/frame_record.h"
#include "job/midi_options.h"
#include "platform/replace_file.h"

namespace pitchloom {

class MidiFileBuilder {
  public:
    static constexpr std::uint16_t kTicksPerQuarter = 11025;
    static constexpr std::uint32_t kTicksPerFrame = 256;
    // The longest silence one gap delta carries, in frames; longer ones are cut into chunks.
    static constexpr std::uint32_t kGapChunkFrames = 1048575;

    // The name placed in the conductor track's text between strings 57559 and 57560; empty by
    // default.
    void SetCreatorName(std::string name) { m_creatorName = std::move(name); }

    // Starts a new file: the header chunk, the conductor track and the note track's setup events
    // for these options (after the range rule). The note track's length is left at zero.
    void WriteHeader(const MidiOptions& options);

    // Appends the events of every frame of the engine's last run, then the end of track, and
    // fills in the note track's length. Reads only GetFrameCount and GetFrameRecord.
    void WriteEvents(IConversionEngine& engine);

    // Writes the built bytes to path, replacing a file that is there, and empties the buffer
    // whether or not that worked. A failed save leaves path as it was; LastSaveError says why.
    bool Save(const std::string& path);
    // Writes the built bytes to the first target that takes them (a name taken meanwhile makes
    // the chooser offer the next), and empties the buffer whether or not that worked. SavedPath
    // tells where the file went; a failed save leaves nothing new, LastSaveError says why.
    bool Save(const FileTargetChooser& choose);

    // Empties the buffer without saving.
    void Discard();

    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    std::error_code LastSaveError() const { return m_saveError; }
    const std::string& SavedPath() const { return m_savedPath; }

  private:
    void AppendBytes(std::initializer_list<std::uint8_t> bytes);
    void AppendVariableLength(std::uint32_t value);
    void AppendBigEndian32(std::uint32_t value);
    void PatchBigEndian32(std::size_t offset, std::uint32_t value);
    std::uint8_t Status(std::uint8_t kind) const;

    void WriteNoteOff(std::uint8_t note);
    void WriteFrameControls(const FrameRecord& record);
    void WriteNoteStart(const FrameRecord& record);
    void WriteGapEvent(std::uint32_t frames);

    std::vector<std::uint8_t> m_bytes;
    std::string m_creatorName;
    MidiOptions m_options;
    std::size_t m_noteTrackLengthOffset = 0;  // 0: no header written since the last save
    std::error_code m_saveError;
    std::string m_savedPath;
};

}  // namespace pitchloom
