#include "install/installation_run.h"

#include <string>

#include "install/carried_files.h"
#include "wizard/handlers.h"
#include "wizard/window_definition.h"

namespace install {

std::optional<std::string> InstallFolder;

std::string InInstallFolder(std::string_view relative_path) {
    std::string path = InstallFolder.value_or(std::string());
    path += relative_path;
    return path;
}

namespace {

using namespace wizard::control;

constexpr int kStepPause = 300;
constexpr int kFinalPause = 600;

// A file or folder that cannot be made is not passed over in silence: the user may retry it,
// skip it as if nothing had happened, or stop the installation (exit code 1).
template <typename Attempt>
void AttemptOrAsk(tk::Toolkit& ui, tk::System& os, std::string_view what, const std::string& path,
                  Attempt attempt) {
    for (;;) {
        const tk::FileResult result = attempt();
        if (result.ok) return;
        const int answer = os.MessageBox(std::string(what) + "\r\n" + path + "\r\n" + result.error,
                                         "安装出错", tk::kMbAbortRetryIgnore | tk::kMbIconError);
        if (answer == tk::kIdAbort) ui.Exit(1);
        if (answer != tk::kIdRetry) return;
    }
}

void WriteCarriedFile(tk::Toolkit& ui, tk::System& os, const std::string& target,
                      const CarriedFile& file) {
    AttemptOrAsk(ui, os, "无法写入文件：", target,
                 [&] { return os.WriteFile(target, file.bytes.data(), file.bytes.size()); });
}

// A folder that cannot be made fails every file in it, each with a box that cannot say why;
// one box for the folder says it once, before them.
void MakeFolder(tk::Toolkit& ui, tk::System& os, const std::string& folder) {
    AttemptOrAsk(ui, os, "无法创建文件夹：", folder, [&] { return os.CreateDirectory(folder); });
}

void InstallCarriedFile(tk::Toolkit& ui, tk::System& os, const CarriedFile& file) {
    if (!file.subfolder.empty()) MakeFolder(ui, os, InInstallFolder(file.subfolder));
    ui.WriteText(kActionLabel, tk::Prop::Caption, "输出文件：");
    ui.WriteText(kPathLabel, tk::Prop::Caption, InInstallFolder(file.path));
    // The label holds the path of the file being written: what it gives back is the target.
    WriteCarriedFile(ui, os, ui.ReadText(kPathLabel, tk::Prop::Caption), file);
    ui.WriteInt(kProgressBar, tk::Prop::Position, file.progress);
    for (int i = 0; i < file.pauses; ++i) tk::Pause(ui, kStepPause);
}

}  // namespace

void RunInstallation(tk::Toolkit& ui, tk::System& os) {
    if (ui.ReadText(kFolderBox, tk::Prop::Content).empty()) {
        os.MessageBox("请选择安装目录。", "提示：", tk::kMbIconInformation);
        return;
    }
    // Kept as the run has always done it, and held to it by the run's trace test: the step
    // labels' record that HighlightStep gives back goes unused, and the folder box is read a
    // second time rather than the text checked above being kept.
    const std::string step_font = wizard::HighlightStep(ui, 2, 3);
    InstallFolder = ui.ReadText(kFolderBox, tk::Prop::Content);
    ui.WriteInt(kPages, tk::Prop::CurrentPage, 3);
    MakeFolder(ui, os, *InstallFolder);
    tk::Pause(ui, kStepPause);
    for (const CarriedFile& file : CarriedFiles()) InstallCarriedFile(ui, os, file);
    CreateShortcuts(ui, os);
    ui.WriteInt(kProgressBar, tk::Prop::Position, 100);
    // Two pauses in a row, not one of 1200 ms: each ends by handling the waiting messages.
    tk::Pause(ui, kFinalPause);
    tk::Pause(ui, kFinalPause);
    wizard::ShowFinishPage(ui, os);
}

}  // namespace install
