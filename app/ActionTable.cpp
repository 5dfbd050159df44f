/*
 * Holds the program's actions by name and runs them on request. A request goes from run() to
 * runNow(), at once or through whenPlayerReady, and there the check decides between the work and a
 * refusal. The hooks supply the waiting, reporting and refusing.
 */
#include "app/ActionTable.h"

#include <stdexcept>

ActionTable::ActionTable(Hooks hooks)
    : hooks_(std::move(hooks))
{
}

void ActionTable::add(ActionEntry entry)
{
    entries_.push_back(std::move(entry));
}

const ActionEntry& ActionTable::entry(const QString& name) const
{
    // Of two entries with one name, the first added wins.
    for (const ActionEntry& entry : entries_) {
        if (entry.name == name)
            return entry;
    }
    throw std::logic_error("no action named " + name.toStdString());
}

ActionCheck ActionTable::check(const QString& name) const
{
    const ActionEntry& action = entry(name);
    return action.check ? action.check() : ActionCheck{};
}

void ActionTable::run(const QString& name, std::function<void()> work)
{
    auto go = [this, name, work = std::move(work)] { runNow(name, work); };
    // An unknown name throws here, outside reported(), so the caller gets it.
    if (entry(name).waitsForPlayer)
        hooks_.whenPlayerReady(std::move(go));
    else
        go();
}

// Checked when it runs, not when asked: a press kept for the player meets the state it finds.
void ActionTable::runNow(const QString& name, const std::function<void()>& work)
{
    hooks_.reported([&] {
        const ActionCheck verdict = check(name);
        if (!verdict.allowed) {
            if (!verdict.reason.isEmpty())
                hooks_.refused(verdict.reason);
            return;
        }
        if (work)
            work();
        else
            entry(name).run();
    });
}
