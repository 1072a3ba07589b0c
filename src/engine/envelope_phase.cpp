// Envelope phases: rising checks with the attack back-fill, then the phase decision of one frame.
#include "engine/envelope_phase.h"

namespace pitchloom {

namespace {

constexpr int kRiseOver3Frames = 22;  // level-byte rise over three frames that starts an attack
constexpr int kRiseOver2Frames = 20;  // ... over two frames
constexpr int kRiseOver1Frame = 15;   // ... from one frame to the next; also the release drop
constexpr int kReleaseMargin = 10;    // the reference lies this far below the level before a drop

void SetPhase(FrameRecord& record, EnvelopePhase phase) {
    record.phase = static_cast<std::uint8_t>(phase);
}

// The rising checks; each one that holds back-fills the attack from s.
void CheckRise(FrameRecord* records, int s, PhasePass pass) {
    // Level bytes compare as unsigned 8-bit values; sums are taken as integers.
    auto b = [records](int k) -> int { return records[k].levelByte; };
    auto mayFill = [&]() {
        return pass != PhasePass::Previous || records[s].Phase() != EnvelopePhase::None;
    };
    if (s >= 3 && b(s - 3) + kRiseOver3Frames < b(s) && b(s - 3) < b(s - 2) &&
        b(s - 2) < b(s - 1) && b(s - 1) < b(s) && mayFill()) {
        BackFillAttack(records, s);
    }
    if (s >= 2 && b(s - 2) + kRiseOver2Frames < b(s) && b(s - 2) < b(s - 1) && b(s - 1) < b(s) &&
        mayFill()) {
        BackFillAttack(records, s);
    }
    if (s >= 1 && b(s - 1) + kRiseOver1Frame < b(s) && mayFill()) {
        BackFillAttack(records, s);
    }
}

// A Release frame whose level byte rose above the reference: whether it starts a new attack.
void LeaveRelease(FrameRecord* records, int frameCount, int s, PhasePass pass,
                  std::uint8_t releaseReference) {
    switch (pass) {
        case PhasePass::Current:
            BackFillAttack(records, s);
            break;
        case PhasePass::Previous: {
            const int next = records[s + 1].levelByte;
            if (next <= releaseReference || next < records[s].levelByte) {
                SetPhase(records[s], EnvelopePhase::Release);
            } else {
                BackFillAttack(records, s);
            }
            break;
        }
        case PhasePass::Final:
            if (s == frameCount - 1) {
                BackFillAttack(records, s);
            } else {
                SetPhase(records[s], EnvelopePhase::Release);
            }
            break;
    }
}

void DecidePhase(FrameRecord* records, int frameCount, int s, PhasePass pass,
                 std::uint8_t& releaseReference) {
    FrameRecord& record = records[s];
    const EnvelopePhase phase = record.Phase();
    if (phase == EnvelopePhase::Attack ||
        (pass == PhasePass::Previous && phase == EnvelopePhase::None)) {
        return;
    }
    if (s == 0) {
        if (pass == PhasePass::Current) {
            SetPhase(record, EnvelopePhase::Attack);
        }
        return;
    }
    const FrameRecord& previous = records[s - 1];
    const int level = record.levelByte;
    const int previousLevel = previous.levelByte;
    if (previous.Phase() == EnvelopePhase::None) {
        SetPhase(record, EnvelopePhase::Attack);
    } else if (level + kRiseOver1Frame < previousLevel) {
        SetPhase(record, EnvelopePhase::Release);
        if (previous.Phase() != EnvelopePhase::Release) {
            releaseReference = static_cast<std::uint8_t>(previousLevel - kReleaseMargin);
        }
    } else if (previous.Phase() == EnvelopePhase::Attack) {
        SetPhase(record, previousLevel < level ? EnvelopePhase::Attack : EnvelopePhase::Sustain);
    } else if (previous.Phase() == EnvelopePhase::Release) {
        if (level > releaseReference) {
            LeaveRelease(records, frameCount, s, pass, releaseReference);
        } else {
            SetPhase(record, EnvelopePhase::Release);
        }
    } else {
        SetPhase(record, EnvelopePhase::Sustain);
    }
}

}  // namespace

void BackFillAttack(FrameRecord* records, int s) {
    for (int k = s; k >= 1 && records[k - 1].levelByte < records[k].levelByte; --k) {
        SetPhase(records[k], EnvelopePhase::Attack);
        if (records[k - 1].Phase() == EnvelopePhase::None) {
            break;
        }
    }
}

void UpdateEnvelopePhase(FrameRecord* records, int frameCount, int s, PhasePass pass,
                         std::uint8_t& releaseReference) {
    CheckRise(records, s, pass);
    DecidePhase(records, frameCount, s, pass, releaseReference);
}

}  // namespace pitchloom
