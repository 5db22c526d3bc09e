#pragma once

class QLineEdit;

namespace qrngis {

/// The integer typed into `edit`. Throws when it holds anything else.
int integerIn(const QLineEdit& edit);

}  // namespace qrngis
