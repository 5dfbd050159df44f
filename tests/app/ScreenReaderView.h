#pragma once

#include "app/DocumentView.h"

#include <QAccessible>

// A shown, focused view over `lines` ("\n" between them), with no undo
// history yet, and what a screen reader reaches of it.
struct ScreenReaderView {
    DocumentText text;
    DocumentView view;

    explicit ScreenReaderView(QString lines)
    {
        text.setUndoEnabled(false);
        text.replace(0, 0, lines.replace(u'\n', DocumentText::Separator));
        text.setUndoEnabled(true);
        view.resize(420, 240);
        view.setText(&text);
        view.show();
        view.activateWindow();
        view.setFocus();
    }

    QAccessibleInterface* accessible() { return QAccessible::queryAccessibleInterface(&view); }
    QAccessibleTextInterface* reading() { return accessible()->textInterface(); }
    QAccessibleEditableTextInterface* editing() { return accessible()->editableTextInterface(); }
    QString shown() const { return DocumentText::withLineBreaks(text.text()); }
};
