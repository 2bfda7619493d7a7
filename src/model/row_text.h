#pragma once

// Which text a reader gives each row. The standard reading keeps each format's own
// description and leaves the payee empty; the full reading, the default, names the
// counterparty as the payee and gives the description as a bookkeeper reads it: the posting
// type and the purpose, the structured codes of the file turned into words.
enum class RowText { standard, payeeAndPurpose };
