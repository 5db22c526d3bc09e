#pragma once

#include <QStringList>

#include "qrngis/geocoding/geocoding_service.h"

// Google's generative-language web service. Every request blocks. No text that comes back holds the key.

namespace qrngis {

/// The Gemini models that answer with plain text. A failure is not thrown: its description is the only entry.
QStringList requestModelList(const ServiceAccess& service);

struct ModelAnswer {
    QString text;
    QString complaint;  ///< Why there is no text, for the user; empty when the service gave no reason.
};

/// Throws when no answer comes, or one that lacks its candidates or their content.
ModelAnswer requestContent(const ServiceAccess& service, const QString& model, const QString& prompt);

struct PlaceNames {
    QStringList names;
    QString comment;
};

/// The first line of `text` holds the names between tabs; the other lines are the comment.
PlaceNames splitPlaceNames(const QString& text);

}  // namespace qrngis
