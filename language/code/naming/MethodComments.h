// The comment of a piece of code, chosen by the kind of its path: a form's code shares the
// form's comment, a trigger the comment of its table, any other code (project and database
// methods) has its own. And the comment's text as the language exchanges it: plain text
// when the comment has no text, span-tagged styled text otherwise.
#pragma once

#include "design/VCommentManager.h"
#include "language/code/naming/VCodeDescriptor.h"
#include "language/code/naming/VMethodPath.h"

namespace q7 {

// The comment (counted: the caller releases), or null: no database or descriptor, a form
// that cannot be found. Not read only: loaded for editing under its user lock, asked with
// the request.
VComment* RetainComment(VQ7Database* database, const VMethodPath& path, VCodeDescriptor* code, bool readOnly,
                        const VCommentManager::LockRequest& lock);

vkit::VString GetCommentText(const VComment& comment);
// Imports the span-tagged text and saves the comment; false when it could not be saved.
bool SetCommentText(VComment& comment, const vkit::VString& text);

}  // namespace q7
