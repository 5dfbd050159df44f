/*
 * Opens a path for reading in stages: the kind behind the name, the open itself, then the kind and
 * size of what was really opened. The caller gets either a descriptor or a refusal. The check for
 * unusable files builds on that open and then judges the first bytes.
 */
#include "document/SubtitleFileCheck.h"

#include "document/FileKind.h"
#include "document/SubtitleContent.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

OpenedSubtitleFile OpenSubtitleFile(const QString& path)
{
    // Opening alone can already act on a device, so the kind is looked up by name first.
    if (const auto why = WhyNotRegularFile(KindOfFile(path)))
        return {UniqueFd(), *why};
    // Looked at again once open, in case the name was given to a pipe or a
    // device in between.
    UniqueFd fd(::open(EncodedPath(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat facts {};
    if (!fd || ::fstat(fd.get(), &facts) != 0)
        return {UniqueFd(), ErrorText(errno)};
    if (const auto why = WhyNotRegularFile(KindOfMode(facts.st_mode)))
        return {UniqueFd(), *why};
    if (const auto why = WhyTooLargeForSubtitles(facts.st_size))
        return {UniqueFd(), *why};
    return {std::move(fd), {}};
}

std::optional<QString> ReasonNotSubtitleFile(const QString& path)
{
    // A free name leaves here, as the open below would report it as a refusal.
    if (KindOfFile(path) == FileKind::Missing)
        return std::nullopt;
    const OpenedSubtitleFile file = OpenSubtitleFile(path);
    if (!file.fd)
        return file.refusal;
    const auto head = ReadUpTo(file.fd.get(), SubtitleSniffSize);
    if (!head)
        return ErrorText(errno);
    return WhyNotSubtitleText(*head);
}
