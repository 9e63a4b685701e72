#include "driver/image_target.h"

#include <cerrno>
#include <vector>

#include "config/disk_image/image_config.h"
#include "config/disk_image/image_store.h"
#include "driver/config_location.h"
#include "driver/messages.h"

namespace {

// A configuration's name ends in ".CNF", in any letter case.
bool endsInCnf(const std::string& path) {
    constexpr std::string_view Ending = ".cnf";
    return path.size() >= Ending.size() &&
           sameNameIgnoringCase(std::string_view(path).substr(path.size() - Ending.size()), Ending);
}

bool isPathFault(ImageFault fault) {
    return fault == ImageFault::notFound || fault == ImageFault::notAFile || fault == ImageFault::notAFolder ||
           fault == ImageFault::badPath;
}

// Why the configuration in the image cannot be used, as printed at exit.
std::string imageOutcomeText(const ImageOutcome& outcome, const std::string& image, const std::string& config) {
    switch (outcome.step) {
    case ImageStep::cannotOpen: return startOpenError(image, outcome.problem.reason);
    case ImageStep::busy: return imageBusyError(image);
    case ImageStep::badImage:
        if (isPathFault(outcome.problem.fault)) return imagePathError(config, outcome.problem);
        return imageFaultError(image, outcome.problem);
    case ImageStep::tooShort: return tooShortError(config);
    case ImageStep::changed: return imageChangedError(config);
    case ImageStep::cannotWrite: return writeError(config, "", outcome.problem.reason);
    case ImageStep::done:
    case ImageStep::ambiguous: break;
    }
    return {};
}

ImageTarget refused(std::string text, bool usage = false) {
    ImageTarget target;
    target.usage = usage;
    target.exitText = std::move(text);
    return target;
}

}  // namespace

ImageTarget findImageTarget(FileSystem& files, const std::string& image, const std::optional<std::string>& path,
                            int partition, bool force) {
    const ConfigLocation location = locateConfig(files, image);
    if (!location.ambiguousNames.empty() || (location.target && location.target->fileName.empty()))
        return refused(startOpenError(image, EISDIR));
    if (!location.target) return refused(startOpenError(location.failedName, location.failureReason));
    const std::string hostFolder = location.target->shownFolder;
    const std::string imageName = location.target->fileName;
    const std::string shownImage = hostFolder + imageName;

    ImageConfig config(files, shownImage, partition, path.value_or(""));
    AreaColors colors{};
    const ImageOutcome found = config.load(colors, false);
    if (found.step == ImageStep::ambiguous) {
        std::vector<std::string> shown;
        for (const std::string& candidate : config.candidates()) shown.push_back(imageConfigName(shownImage, candidate));
        return refused(severalInImageError(shown), true);
    }
    const std::string shownConfig =
        imageConfigName(shownImage, config.path().empty() ? std::string(ImageConfigName) : config.path());
    // A short file is refused by the mode that reads it, as a file's is.
    if (!found.ok() && found.step != ImageStep::tooShort) return refused(imageOutcomeText(found, shownImage, shownConfig));
    if (!force && !endsInCnf(config.path())) return refused(notConfigNameError(shownConfig), true);

    // The file in its folder of the image: "123/123.CNF" is 123.CNF in 123.
    const std::string& inImage = config.path();
    const std::size_t slash = inImage.rfind('/');
    std::string folder = slash == std::string::npos ? "" : inImage.substr(0, slash);
    while (!folder.empty() && folder.front() == '/') folder.erase(0, 1);
    ImageTarget target;
    target.ready = true;
    target.target = ConfigTarget{config.fileName(),
                                 imageConfigName(shownImage, slash == std::string::npos ? "" : inImage.substr(0, slash + 1))};
    // The partition as found, which names the backup as the load does.
    target.store = std::make_unique<ImageStore>(files, hostFolder, imageName, config.partition(), folder);
    return target;
}
