#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// The words a typed line says, in order and in lower case, as a pronouncing
// dictionary spells them. Style tags ({\...}, <...>) and what stands in
// brackets ([music], (laughs)) are not said; punctuation around a word goes,
// an apostrophe inside one stays (don't). A word that holds anything but
// letters and apostrophes (3rd, 1984, 東京) is kept as it was typed, for the
// dictionary not to know.
std::vector<QByteArray> SpokenWords(const QString& typed);
