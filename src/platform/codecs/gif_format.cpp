/*
 * Uses the value of a Fault as an index into the message texts and throws the text found as an
 * Error.
 */
#include "platform/codecs/gif_format.h"

#include <iterator>

#include "platform/error.h"

namespace pp::gif {
namespace {

// In the order of Fault.
constexpr const char* kMessages[] = {
    "Invalid GIF signature",
    "Premature end of data",
    "Unknown extension type",
    "Unsupported Application Extension block size",
    "Invalid GIF data",
    "Circular decoder table entry",
    "No global or local color table defined",
};
// Compares the count, not the order: kNoColorTable is 6, so seven messages are required.
static_assert(std::size(kMessages) == size_t(Fault::kNoColorTable) + 1);

}  // namespace

const char* Message(Fault fault) { return kMessages[size_t(fault)]; }

void Fail(Fault fault) { throw Error(Message(fault)); }

}  // namespace pp::gif
