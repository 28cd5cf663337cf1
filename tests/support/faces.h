// Layout checks measure text, so they hold only in the face the layout was made for. UsesFace
// states that precondition: when another face stands in (the expected one is not installed),
// the check fails with that reason instead of with a difference of a few pixels.
#pragma once

#include <gtest/gtest.h>

class QWidget;

namespace dapplex::testing_support {

// Whether widget's text is drawn in family; on failure the message names the face used instead
// and the Debian package that provides the expected one.
testing::AssertionResult UsesFace(const QWidget* widget, const char* family, const char* package);

} // namespace dapplex::testing_support
