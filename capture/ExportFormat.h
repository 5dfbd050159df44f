#pragma once

// The formats the document's cues can be exported to from the window.
enum class ExportFormat { Vtt, Ass };
