// EngineBridge: brings the engine's reports from its worker thread to the user-interface thread.
//
// The callback it makes hands each report, with its arguments as the engine gives them, to the
// handler on the thread of `context` and waits there until the handler has returned, so the
// worker stands still while the user-interface thread reads the engine and redraws; this is the
// blocking hand-over the engine's callback contract asks for. The callback must only be called
// from a thread other than the context's (the engine's worker always is).
#pragma once

#include <QMetaObject>
#include <QObject>
#include <utility>

#include "engine/engine_codes.h"

namespace pitchloom {

// `handler` is called with the report's arguments on context's thread; it must outlive the run.
template <typename Handler>
EngineCallback MakeBlockingBridge(QObject* context, Handler* handler) {
    return [context, handler](auto... report) {
        QMetaObject::invokeMethod(
            context, [&] { (*handler)(report...); }, Qt::BlockingQueuedConnection);
    };
}

}  // namespace pitchloom
