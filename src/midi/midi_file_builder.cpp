#include "midi/midi_file_builder.h"

#include <algorithm>

#include "job/string_table.h"
#include "midi/note_list.h"
#include "platform/replace_file.h"

namespace pitchloom {

namespace {

constexpr std::uint8_t kNoteOff = 0x80;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kController = 0xB0;
constexpr std::uint8_t kProgramChange = 0xC0;
constexpr std::uint8_t kPitchBend = 0xE0;

constexpr std::uint8_t kBrightnessController = 74;
constexpr std::uint8_t kExpressionController = 11;
constexpr std::uint8_t kChannelVolumeController = 7;
constexpr std::uint8_t kPitchBendRangeSemitones = 12;
constexpr std::uint8_t kBendCentreLsb = 0x00;
constexpr std::uint8_t kBendCentreMsb = 0x40;

// The frame delta: 256 ticks as a variable-length quantity.
constexpr std::uint8_t kFrameDelta[] = {0x82, 0x00};
// A delta of 268 435 328 ticks, the largest a variable-length quantity holds, 128 ticks more than
// kGapChunkFrames frames.
constexpr std::uint8_t kGapChunkDelta[] = {0xFF, 0xFF, 0xFF, 0x00};

// A data byte never reaches the status range, whatever a record holds.
std::uint8_t DataByte(std::uint8_t value) { return std::min<std::uint8_t>(value, 0x7F); }

}  // namespace

void MidiFileBuilder::AppendBytes(std::initializer_list<std::uint8_t> bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

void MidiFileBuilder::AppendVariableLength(std::uint32_t value) {
    std::uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = value & 0x7F;
        value >>= 7;
    } while (value != 0);
    while (count > 1) {
        m_bytes.push_back(groups[--count] | 0x80);
    }
    m_bytes.push_back(groups[0]);
}

void MidiFileBuilder::AppendBigEndian32(std::uint32_t value) {
    AppendBytes({static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                 static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
}

void MidiFileBuilder::PatchBigEndian32(std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        m_bytes[offset + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    }
}

std::uint8_t MidiFileBuilder::Status(std::uint8_t kind) const {
    return kind | static_cast<std::uint8_t>(m_options.Channel & 0x0F);
}

void MidiFileBuilder::WriteHeader(const MidiOptions& options) {
    m_bytes.clear();
    m_options = ApplyRangeRule(options);
    const std::string text =
        std::string(StringText(kStrCreatedBy)) + m_creatorName + StringText(kStrMakerAddress);

    AppendBytes({'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2});
    AppendBytes({kTicksPerQuarter >> 8, kTicksPerQuarter & 0xFF});

    // Conductor track: the text as a track name, then the end of track.
    AppendBytes({'M', 'T', 'r', 'k'});
    const std::size_t conductorLengthOffset = m_bytes.size();
    AppendBigEndian32(0);
    AppendBytes({0x00, 0xFF, 0x03});
    AppendVariableLength(static_cast<std::uint32_t>(text.size()));
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    AppendBytes({0x00, 0xFF, 0x2F, 0x00});
    PatchBigEndian32(conductorLengthOffset,
                     static_cast<std::uint32_t>(m_bytes.size() - conductorLengthOffset - 4));

    // Note track: program, then the pitch-bend range through registered parameter 0.
    AppendBytes({'M', 'T', 'r', 'k'});
    m_noteTrackLengthOffset = m_bytes.size();
    AppendBigEndian32(0);
    const auto program = static_cast<std::uint8_t>(m_options.Instrument);
    AppendBytes({0x00, Status(kProgramChange), program});
    AppendBytes({0x00, Status(kController), 101, 0});
    AppendBytes({0x00, Status(kController), 100, 0});
    AppendBytes({0x00, Status(kController), 6, kPitchBendRangeSemitones});
    AppendBytes({0x00});
}

void MidiFileBuilder::WriteNoteOff(std::uint8_t note) {
    AppendBytes({Status(kNoteOff), DataByte(note), 0x00, 0x00});
}

// The brightness, volume and bend events of a sounding frame; the bend still lacks its delta.
void MidiFileBuilder::WriteFrameControls(const FrameRecord& record) {
    if (m_options.Brightness == 1) {
        AppendBytes({Status(kController), kBrightnessController, DataByte(record.brightness), 0});
    }
    if (m_options.volumeOn == 1) {
        const std::uint8_t controller =
            m_options.VolumeChange == 1 ? kChannelVolumeController : kExpressionController;
        AppendBytes({Status(kController), controller, DataByte(record.levelByte), 0});
    }
    if (m_options.pitchBendOn == 1) {
        AppendBytes({Status(kPitchBend), DataByte(record.bendLsb), DataByte(record.bendMsb)});
    } else {
        AppendBytes({Status(kPitchBend), kBendCentreLsb, kBendCentreMsb});
    }
}

// The events of a frame where a note starts, up to and including the frame delta.
void MidiFileBuilder::WriteNoteStart(const FrameRecord& record) {
    WriteFrameControls(record);
    AppendBytes({0x00, Status(kNoteOn), DataByte(record.midiNote), kNoteOnVelocity});
    AppendBytes({kFrameDelta[0], kFrameDelta[1]});
}

// A note-off of note 0 whose delta carries the time of `frames` silent frames.
void MidiFileBuilder::WriteGapEvent(std::uint32_t frames) {
    if (frames > kGapChunkFrames) {
        for (std::uint32_t chunks = (frames - 1) / kGapChunkFrames; chunks > 0; --chunks) {
            AppendBytes({Status(kNoteOff), 0x00, 0x00});
            m_bytes.insert(m_bytes.end(), std::begin(kGapChunkDelta), std::end(kGapChunkDelta));
            frames -= kGapChunkFrames;
        }
    }
    AppendBytes({Status(kNoteOff), 0x00, 0x00});
    // frames * 256 with the last group always 0; a gap of 0 frames is written 80 00.
    if (frames >= 8192) {
        m_bytes.push_back(0x80 | ((frames >> 13) & 0x7F));
    }
    if (frames >= 64) {
        m_bytes.push_back(0x80 | ((frames >> 6) & 0x7F));
    }
    AppendBytes({static_cast<std::uint8_t>(0x80 | ((frames & 0x3F) << 1)), 0x00});
}

void MidiFileBuilder::WriteEvents(IConversionEngine& engine) {
    if (m_noteTrackLengthOffset == 0) {
        return;  // no header to append to
    }
    static const FrameRecord kSilentFrame{};
    const int frameCount = std::max(engine.GetFrameCount(), 0);
    bool sounding = false;
    std::uint32_t silentFrames = 0;
    const FrameRecord* previous = &kSilentFrame;
    for (int f = 0; f < frameCount; ++f) {
        const FrameRecord* found = engine.GetFrameRecord(f);
        const FrameRecord& record = found != nullptr ? *found : kSilentFrame;
        if (!sounding) {
            if (!record.IsSounding()) {
                ++silentFrames;
            } else {
                WriteGapEvent(silentFrames);
                silentFrames = 0;
                WriteNoteStart(record);
                sounding = true;
            }
        } else if (!record.IsSounding()) {
            WriteNoteOff(previous->midiNote);
            silentFrames = 1;
            sounding = false;
        } else if (record.onsetMark == 1) {
            WriteNoteOff(previous->midiNote);
            WriteNoteStart(record);
        } else {
            WriteFrameControls(record);
            AppendBytes({kFrameDelta[0], kFrameDelta[1]});
        }
        previous = &record;
    }
    if (silentFrames > 0) {
        WriteGapEvent(silentFrames);
    }
    // A note that sounds to the end is ended on the end of its last frame, so no player is left
    // with a hanging note.
    if (sounding) {
        WriteNoteOff(previous->midiNote);
    }
    AppendBytes({0xFF, 0x2F, 0x00});
    PatchBigEndian32(m_noteTrackLengthOffset,
                     static_cast<std::uint32_t>(m_bytes.size() - m_noteTrackLengthOffset - 4));
}

bool MidiFileBuilder::Save(const std::string& path) {
    return Save([&] { return FileTarget{path, true}; });
}

bool MidiFileBuilder::Save(const FileTargetChooser& choose) {
    m_savedPath.clear();
    const bool saved = PublishFile(m_bytes, choose, &m_savedPath, &m_saveError);
    Discard();
    return saved;
}

void MidiFileBuilder::Discard() {
    m_bytes.clear();
    m_noteTrackLengthOffset = 0;
}

}  // namespace pitchloom
