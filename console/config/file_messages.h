// The messages the configuration windows show when a write of a data file
// did not go through: each window picks its message from the result and
// titles it. The data-file layer below (console/core/files) shows none for a
// window; it tells only of the rewrites no window asks for, the start-up's
// and the search's (showStartOrSearchRewriteFailure).
#pragma once

#include "console/core/files/data_file_rewrite.h"

#include <string>

namespace vanta {

// Shows the common error message of a window ("エラーが発生しました" /
// "Error", OK button, no icon) titled `title`.
void showWindowError(const std::string& title);

// Shows the message of a failed operation on ProjSetting.csv, titled
// `title`: the limit message of the projector window for Full, what stands
// in the way of its copy for CopyNotWritten (copyNotWrittenMessage), the
// common error message otherwise. Nothing for Done.
void showProjFileFailure(const DataFileResult& result, const std::string& title);

} // namespace vanta
