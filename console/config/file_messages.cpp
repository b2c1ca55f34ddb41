/*
 * Turns a data-file result into at most one message box, in the language LangKind selects and
 * titled by the calling window.
 */
#include "console/config/file_messages.h"

#include "console/core/files/csv.h"
#include "console/core/files/data_files.h"
#include "console/core/files/settings.h"
#include "console/core/texts.h"
#include "console/core/ui/ui_services.h"

namespace vanta {

void showWindowError(const std::string& title)
{
    showMessageBox(pickLang(settings().LangKind, kErrorJp, kErrorEn), kMbOk, title);
}

void showProjFileFailure(const DataFileResult& result, const std::string& title)
{
    switch (result.status) {
    case DataFileStatus::Done: return;
    case DataFileStatus::Full:
        showMessageBox(pickLang(settings().LangKind, "プロジェクター登録数が上限を超えました",
                                "The number of registered projectors goes beyond the upper limit."),
                       kMbOk, title);
        return;
    // Any status other than Done or Full lands here: a copy that could not be written gets its own
    // message, every other reason the common error.
    default:
        if (result.why == DataFileWhy::CopyNotWritten)
            showMessageBox(copyNotWrittenMessage(kProjSettingFile, settings().LangKind), kMbOk, title);
        else
            showWindowError(title);
        return;
    }
}

} // namespace vanta
