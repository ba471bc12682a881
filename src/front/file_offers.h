#pragma once
// What a front end offers when it saves or records: the names of its files.
#include <string>
#include <string_view>

#include "front/commands.h"
#include "model/session.h"

namespace quarnel {

// The name a save offers for a command's file: the set-up's seed and the
// step, so that two runs do not offer the same name
// ("quarnel-seed-4242-step-000037.png"); the chart's with "-chart", a
// movie's, which starts where it is recorded, with the seed alone.
std::string OfferedName(const TSession& session, TCommand command, std::string_view suffix);

// How long the status line shows a note of what was saved or copied.
inline constexpr int NoteMilliseconds = 6000;

}  // namespace quarnel
