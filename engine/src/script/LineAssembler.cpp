/*
 * Skips an over-long line: counts it and frees what waited.
 */
#include "script/LineAssembler.h"

namespace Marrowvane
{

void LineAssembler::StartDropping()
{
    ++droppedLines;
    pending.clear();
    dropping = true;
}

} // namespace Marrowvane
