#pragma once

namespace nippo {

// Maps the Japanese system faces that forms, pages and workbooks name
// ("ＭＳ Ｐ明朝", "ＭＳ 明朝", "Tahoma", …) onto installed faces.
// Call once at start-up, before any text is drawn.
void installFontSubstitutions();

}  // namespace nippo
