// Amounts and dates: what is read must write back and read again to the same value.
#include "fuzz_support.h"
#include "values/amount_detail.h"
#include "values/ostrel_value.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text = FuzzSupport::asText(data, size);
    // Twelve integer digits plus two for cents gives the bound of 99,999,999,999,999 cents;
    // whatever is read must also survive formatCents and a second reading.
    if (const auto cents = OstrelValue::parseAmount(text)) {
        if (*cents > 99'999'999'999'999 || *cents < -99'999'999'999'999)
            FuzzSupport::fail("amount beyond twelve integer digits", text);
        if (OstrelValue::parseAmount(OstrelValue::formatCents(*cents)) != *cents)
            FuzzSupport::fail("formatCents does not read back", text);
    }
    // The hand-written reading must agree with the patterns wherever it decides.
    if (const auto fast = OstrelValue::detail::parseAmountFast(text)) {
        // The fast reading may return nothing to decline; only a value it does return is compared.
        if (*fast != OstrelValue::detail::parseAmountWithPatterns(text))
            FuzzSupport::fail("hand-written amount reading differs from the patterns", text);
    }
    for (DateOrder order : allDateOrders) {
        // Each date order is tried, since the same text may read as different days.
        if (const auto iso = OstrelValue::normalizeDate(text, order)) {
            // The comparison with "1900" is textual, so "0800-01-01" only has to be a real ISO
            // day, while a date from 1900 on must also read back unchanged.
            if (!FuzzSupport::isISODay(*iso) ||
                (*iso >= "1900" && OstrelValue::normalizeDate(*iso, DateOrder::monthFirst) != *iso))
                FuzzSupport::fail("normalizeDate gave something other than an ISO day", text);
        }
    }
    if (const auto iso = OstrelValue::dateFromYYMMDD(text)) {
        // A YYMMDD result must already be in the form normalizeDate gives back unchanged.
        if (OstrelValue::normalizeDate(*iso, DateOrder::monthFirst) != *iso)
            FuzzSupport::fail("dateFromYYMMDD gave something other than an ISO day", text);
    }
    // Returning 0 always; findings surface only through fail's abort.
    return 0;
}
