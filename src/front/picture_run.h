#pragma once
// A picture carries the run that made it: the lattice pictures every front
// end writes hold the link of the run at the picture's step in a PNG text,
// and opening such a picture repeats that run, bit for bit.
#include <string>
#include <string_view>
#include <vector>

#include "formats/byte_source.h"
#include "formats/png_chunks.h"
#include "model/session.h"

namespace quarnel {

// The texts of a picture of the session as it stands.
TPngTexts PictureRunTexts(const TSession& session);
// The comment of a movie whose last frame is the session as it stands: the
// same texts, "keyword: text" a line each.
std::string PictureRunComment(const TSession& session);

// "NAME cannot be replayed: REASON".
std::string PictureRefusal(std::string_view name, std::string_view reason);

// The run a picture or a movie (a PNG or GIF file, named so in messages)
// carries, as quarnel-batch's arguments; throws EOptionError with what
// keeps it from being repeated: a damaged file, no run, a run that names
// no seed, or one its link does not repeat. The file is walked, not held:
// only the texts are kept.
std::vector<std::string> ReadPictureRun(TByteSource& file, std::string_view name);
std::vector<std::string> ReadPictureRun(std::string_view file, std::string_view name);

}  // namespace quarnel
