// UpdateEnvelopePhase: one envelope-phase pass over one frame, from the level bytes of the frame
// and those before it: Attack while the level rises into a note, Sustain while it holds, Release
// after a drop of more than 15 level-byte steps until the level climbs back above the pass's
// release reference.
//
// The per-frame analysis runs three passes per frame: on the current frame (Current), on the one
// before it once the current level is known (Previous), and on the current frame again at the end
// (Final). A sharp rise marks the frame, and the rising frames before it back to the first one
// after silence, as Attack.
#pragma once

#include <cstdint>

#include "engine/analysis_state.h"
#include "engine/frame_record.h"

namespace pitchloom {

// Runs `pass` on frame s of records[0 ... frameCount - 1]. `releaseReference` is that pass's
// level byte, set when a Release begins. The Previous pass reads frame s + 1.
void UpdateEnvelopePhase(FrameRecord* records, int frameCount, int s, PhasePass pass,
                         std::uint8_t& releaseReference);

// Marks frame s and the frames before it as Attack while each one's level byte is above its
// predecessor's, stopping after the first frame that follows a silent one.
void BackFillAttack(FrameRecord* records, int s);

}  // namespace pitchloom
