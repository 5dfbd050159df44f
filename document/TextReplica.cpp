/*
 * Changes and readings alike become tasks queued on one pool thread, so the queue's order alone
 * guards text_, without a lock.
 */
#include "document/TextReplica.h"

#include <memory>

TextReplica::TextReplica()
{
    // One thread: the changes come in in the order they were told.
    pool_.setMaxThreadCount(1);
}

TextReplica::~TextReplica()
{
    pool_.waitForDone();
}

void TextReplica::post(std::function<void()> task)
{
    pool_.start(std::move(task));
}

void TextReplica::replaceAll(const QString& text)
{
    post([this, shared = text]() mutable {
        // Building from pointer and size forces a real copy; the share is then dropped, so the
        // caller's next edit need not copy.
        text_ = QString(shared.constData(), shared.size());
        shared = QString();
        text_.replace(QChar::ParagraphSeparator, u'\n');
    });
}

void TextReplica::replaceAllWith(std::function<QString()> lines)
{
    post([this, lines = std::move(lines)] { text_ = lines(); });
}

void TextReplica::replace(qsizetype position, qsizetype removed, const QString& added)
{
    post([this, position, removed, piece = added]() mutable {
        text_.replace(position, removed, piece.replace(QChar::ParagraphSeparator, u'\n'));
    });
}

std::shared_future<QString> TextReplica::text()
{
    // std::function needs a copyable task, which a promise is not, hence the shared pointer.
    auto promise = std::make_shared<std::promise<QString>>();
    std::shared_future<QString> text = promise->get_future().share();
    post([this, promise] { promise->set_value(text_); });
    return text;
}
