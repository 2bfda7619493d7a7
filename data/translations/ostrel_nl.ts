<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl">
<context>
    <name>ExportChoiceControls</name>
    <message>
        <source>Date form</source>
        <translation>Datumnotatie</translation>
    </message>
    <message>
        <source>Encoding</source>
        <translation>Tekencodering</translation>
    </message>
    <message>
        <source>QuickBooks Online (files of at most 350 KB)</source>
        <translation>QuickBooks Online (bestanden van hoogstens 350 KB)</translation>
    </message>
    <message>
        <source>Split into files of at most</source>
        <translation>Splitsen in bestanden van hoogstens</translation>
    </message>
    <message>
        <source>Most per file</source>
        <translation>Hoogstens per bestand</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Eenheid</translation>
    </message>
    <message>
        <source>rows</source>
        <translation>regels</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>KB</translation>
    </message>
</context>
<context>
    <name>FileDialogs</name>
    <message>
        <source>All files (*)</source>
        <translation>Alle bestanden (*)</translation>
    </message>
    <message>
        <source>Bank statements</source>
        <translation>Bankafschriften</translation>
    </message>
    <message>
        <source>Import Statements</source>
        <translation>Afschriften importeren</translation>
    </message>
    <message>
        <source>Export Statement</source>
        <translation>Afschrift exporteren</translation>
    </message>
    <message>
        <source>%1 files (*.%2)</source>
        <translation>%1-bestanden (*.%2)</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>How to Use Ostrel</source>
        <translation>Handleiding voor Ostrel</translation>
    </message>
</context>
<context>
    <name>MapColumnsDialog</name>
    <message>
        <source>Comma</source>
        <translation>Komma</translation>
    </message>
    <message>
        <source>Semicolon</source>
        <translation>Puntkomma</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Bar</source>
        <translation>Verticale streep</translation>
    </message>
    <message>
        <source>Ignored</source>
        <translation>Genegeerd</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Omschrijving</translation>
    </message>
    <message>
        <source>Payee</source>
        <translation>Tegenpartij</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Referentie</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Bedrag</translation>
    </message>
    <message>
        <source>Debit</source>
        <translation>Debet</translation>
    </message>
    <message>
        <source>Credit</source>
        <translation>Credit</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Richting</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Saldo</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Rekening</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>Valuta</translation>
    </message>
    <message>
        <source>Map Columns</source>
        <translation>Kolommen toewijzen</translation>
    </message>
    <message>
        <source>UTF-8, else Windows-1252</source>
        <translation>UTF-8, anders Windows-1252</translation>
    </message>
    <message>
        <source>The first line read is a header</source>
        <translation>De eerste gelezen regel is een kopregel</translation>
    </message>
    <message>
        <source>Day first</source>
        <translation>Dag eerst</translation>
    </message>
    <message>
        <source>Month first</source>
        <translation>Maand eerst</translation>
    </message>
    <message>
        <source>Year first</source>
        <translation>Jaar eerst</translation>
    </message>
    <message>
        <source>a pattern such as dd.MM.yy, or empty</source>
        <translation>een patroon zoals dd.MM.yy, of leeg</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Point</source>
        <translation>Punt</translation>
    </message>
    <message>
        <source>As written</source>
        <translation>Zoals geschreven</translation>
    </message>
    <message>
        <source>Inverted</source>
        <translation>Omgekeerd</translation>
    </message>
    <message>
        <source>Card: charges negative</source>
        <translation>Kaart: uitgaven negatief</translation>
    </message>
    <message>
        <source>words of a Direction column meaning money out</source>
        <translation>woorden van een kolom Richting die een afschrijving aangeven</translation>
    </message>
    <message>
        <source>words meaning money in</source>
        <translation>woorden die een bijschrijving aangeven</translation>
    </message>
    <message>
        <source>Encoding:</source>
        <translation>Tekencodering:</translation>
    </message>
    <message>
        <source>Delimiter:</source>
        <translation>Scheidingsteken:</translation>
    </message>
    <message>
        <source>Lines above the header:</source>
        <translation>Regels boven de kopregel:</translation>
    </message>
    <message>
        <source>Dates:</source>
        <translation>Datums:</translation>
    </message>
    <message>
        <source>Date pattern:</source>
        <translation>Datumpatroon:</translation>
    </message>
    <message>
        <source>Decimal separator:</source>
        <translation>Decimaalteken:</translation>
    </message>
    <message>
        <source>Signs:</source>
        <translation>Tekens:</translation>
    </message>
    <message>
        <source>Money out:</source>
        <translation>Afschrijvingen:</translation>
    </message>
    <message>
        <source>Money in:</source>
        <translation>Bijschrijvingen:</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importeren</translation>
    </message>
    <message>
        <source>Save as Profile…</source>
        <translation>Opslaan als profiel…</translation>
    </message>
    <message>
        <source>Save as Profile</source>
        <translation>Opslaan als profiel</translation>
    </message>
    <message>
        <source>Name of the profile:</source>
        <translation>Naam van het profiel:</translation>
    </message>
    <message>
        <source>Opening balance %1, closing balance %2.</source>
        <translation>Beginsaldo %1, eindsaldo %2.</translation>
    </message>
    <message>
        <source>%1 rows read.</source>
        <translation>%1 regels gelezen.</translation>
    </message>
    <message>
        <source>Saved the profile &quot;%1&quot;.</source>
        <translation>Het profiel ‘%1’ is opgeslagen.</translation>
    </message>
    <message>
        <source>The profile could not be saved: %1</source>
        <translation>Het profiel kon niet worden opgeslagen: %1</translation>
    </message>
    <message>
        <source>Column to look in</source>
        <translation>Kolom om in te kijken</translation>
    </message>
    <message>
        <source>Text of records to skip</source>
        <translation>Tekst van over te slaan records</translation>
    </message>
    <message>
        <source>text such as Pending</source>
        <translation>tekst zoals In behandeling</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Toevoegen</translation>
    </message>
    <message>
        <source>Re&amp;move</source>
        <translation>&amp;Verwijderen</translation>
    </message>
    <message>
        <source>holds</source>
        <translation>bevat</translation>
    </message>
    <message>
        <source>Skip records where:</source>
        <translation>Records overslaan waarin:</translation>
    </message>
    <message>
        <source>Records skipped</source>
        <translation>Overgeslagen records</translation>
    </message>
    <message>
        <source>Column %1 (%2)</source>
        <translation>Kolom %1 (%2)</translation>
    </message>
    <message>
        <source>Column %1</source>
        <translation>Kolom %1</translation>
    </message>
    <message>
        <source>Column %1 holds “%2”</source>
        <translation>Kolom %1 bevat ‘%2’</translation>
    </message>
</context>
<context>
    <name>ProfilesDialog</name>
    <message>
        <source>Profiles</source>
        <translation>Profielen</translation>
    </message>
    <message>
        <source>CSV profiles:</source>
        <translation>CSV-profielen:</translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation>Hernoemen…</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Verwijderen</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>Exporteren…</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Importeren…</translation>
    </message>
    <message>
        <source>Remembered export settings:</source>
        <translation>Onthouden exportinstellingen:</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Vergeten</translation>
    </message>
    <message>
        <source>Rename Profile</source>
        <translation>Profiel hernoemen</translation>
    </message>
    <message>
        <source>New name:</source>
        <translation>Nieuwe naam:</translation>
    </message>
    <message>
        <source>Export Profile</source>
        <translation>Profiel exporteren</translation>
    </message>
    <message>
        <source>Profiles (*.json)</source>
        <translation>Profielen (*.json)</translation>
    </message>
    <message>
        <source>Import Profile</source>
        <translation>Profiel importeren</translation>
    </message>
    <message>
        <source> — made from %1</source>
        <translation> — gemaakt van %1</translation>
    </message>
    <message>
        <source>Renamed the profile to &quot;%1&quot;.</source>
        <translation>Het profiel heet nu ‘%1’.</translation>
    </message>
    <message>
        <source>The profile could not be deleted.</source>
        <translation>Het profiel kon niet worden verwijderd.</translation>
    </message>
    <message>
        <source>Exported the profile &quot;%1&quot;.</source>
        <translation>Het profiel ‘%1’ is geëxporteerd.</translation>
    </message>
    <message>
        <source>Imported the profile &quot;%1&quot;.</source>
        <translation>Het profiel ‘%1’ is geïmporteerd.</translation>
    </message>
</context>
<context>
    <name>RangeControls</name>
    <message>
        <source>From</source>
        <translation>Van</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Tot en met</translation>
    </message>
    <message>
        <source>Only rows from From to To are shown and exported; empty means the whole statement.</source>
        <translation>Alleen de transacties van ‘Van’ tot en met ‘Tot en met’ worden getoond en geëxporteerd; leeg betekent het hele afschrift.</translation>
    </message>
</context>
<context>
    <name>ReviewPane</name>
    <message>
        <source>Export…</source>
        <translation>Exporteren…</translation>
    </message>
    <message>
        <source>Export (%1)</source>
        <translation>Exporteren (%1)</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Reconciliation</source>
        <translation>Afstemming</translation>
    </message>
    <message>
        <source>Opening balance</source>
        <translation>Beginsaldo</translation>
    </message>
    <message>
        <source>Closing balance</source>
        <translation>Eindsaldo</translation>
    </message>
    <message>
        <source>Remove repeated bank references</source>
        <translation>Herhaalde bankreferenties verwijderen</translation>
    </message>
    <message>
        <source>Remove matching rows without references</source>
        <translation>Gelijke regels zonder referentie verwijderen</translation>
    </message>
    <message>
        <source>Matching rows may be separate purchases. Verify the resulting balance.</source>
        <translation>Gelijke regels kunnen afzonderlijke aankopen zijn. Controleer het saldo dat eruit volgt.</translation>
    </message>
    <message>
        <source>F&amp;ormat</source>
        <translation>F&amp;ormaat</translation>
    </message>
    <message>
        <source>Account type</source>
        <translation>Rekeningtype</translation>
    </message>
    <message>
        <source>Account ID</source>
        <translation>Rekening-ID</translation>
    </message>
    <message>
        <source>Bank ID / routing number</source>
        <translation>Bank-ID / routingnummer</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>Valuta</translation>
    </message>
    <message>
        <source>Currency, e.g. USD</source>
        <translation>Valuta, bijv. EUR</translation>
    </message>
    <message>
        <source>QuickBooks INTU.BID</source>
        <translation>QuickBooks INTU.BID</translation>
    </message>
    <message>
        <source>Institution name</source>
        <translation>Naam van de bank</translation>
    </message>
    <message>
        <source> — check this field</source>
        <translation> — controleer dit veld</translation>
    </message>
    <message>
        <source>Check the marked fields.</source>
        <translation>Controleer de gemarkeerde velden.</translation>
    </message>
    <message>
        <source>Checking</source>
        <translation>Betaalrekening</translation>
    </message>
    <message>
        <source>Savings</source>
        <translation>Spaarrekening</translation>
    </message>
    <message>
        <source>Creditcard</source>
        <translation>Creditcard</translation>
    </message>
    <message>
        <source>Remember these settings for this account</source>
        <translation>Deze instellingen voor deze rekening onthouden</translation>
    </message>
    <message>
        <source>Sho&amp;w removed rows</source>
        <translation>Verwijderde regels &amp;tonen</translation>
    </message>
    <message>
        <source>List the rows that duplicate removal took out, and in sharing mode the texts that redaction takes out, greyed in the table. They are never exported.</source>
        <translation>Toont de regels die het verwijderen van dubbele regels weghaalde, en bij anonimiseren de weggehaalde teksten, grijs in de tabel. Ze worden nooit geëxporteerd.</translation>
    </message>
</context>
<context>
    <name>RowTableModel</name>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Payee</source>
        <translation>Tegenpartij</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Omschrijving</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Bedrag</translation>
    </message>
    <message>
        <source>Removed as a repeat of an earlier row: not exported and not counted.</source>
        <translation>Verwijderd als herhaling van een eerdere regel: niet geëxporteerd en niet meegeteld.</translation>
    </message>
    <message>
        <source>Sharing mode takes this text out of the export.</source>
        <translation>Bij anonimiseren ontbreekt deze tekst in de export.</translation>
    </message>
</context>
<context>
    <name>StatementPane</name>
    <message>
        <source>&amp;Statement</source>
        <translation>&amp;Afschrift</translation>
    </message>
    <message>
        <source>Statement</source>
        <translation>Afschrift</translation>
    </message>
    <message>
        <source>Find in payees, descriptions and references</source>
        <translation>Zoeken in tegenpartijen, omschrijvingen en referenties</translation>
    </message>
    <message>
        <source>Find rows</source>
        <translation>Regels zoeken</translation>
    </message>
    <message>
        <source>Transactions</source>
        <translation>Transacties</translation>
    </message>
    <message>
        <source>Import warnings</source>
        <translation>Importwaarschuwingen</translation>
    </message>
    <message>
        <source>Import warnings (%1)</source>
        <translation>Importwaarschuwingen (%1)</translation>
    </message>
    <message>
        <source>%1 of %2 rows</source>
        <translation>%1 van %2 regels</translation>
    </message>
    <message>
        <source>Combine statements of this account</source>
        <translation>Afschriften van deze rekening samenvoegen</translation>
    </message>
</context>
<context>
    <name>StatusArea</name>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Files that could not be read</source>
        <translation>Bestanden die niet gelezen konden worden</translation>
    </message>
    <message>
        <source>Map Columns…</source>
        <translation>Kolommen toewijzen…</translation>
    </message>
    <message>
        <source>Say which column of the selected CSV file is which, and import it</source>
        <translation>Aangeven welke kolom van het gekozen CSV-bestand welke is, en het importeren</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Map openen</translation>
    </message>
    <message>
        <source>Show the exported file&apos;s folder in the file manager</source>
        <translation>De map van het geëxporteerde bestand in bestandsbeheer tonen</translation>
    </message>
</context>
<context>
    <name>WorkbenchWindow</name>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Month first</source>
        <translation>Maand eerst</translation>
    </message>
    <message>
        <source>Day first</source>
        <translation>Dag eerst</translation>
    </message>
    <message>
        <source>Import Statements…</source>
        <translation>Afschriften importeren…</translation>
    </message>
    <message>
        <source>Import Statements (%1)</source>
        <translation>Afschriften importeren (%1)</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Wissen</translation>
    </message>
    <message>
        <source>CSV / PDF &amp;dates</source>
        <translation>&amp;Datumvolgorde CSV / PDF</translation>
    </message>
    <message>
        <source>CSV / PDF dates</source>
        <translation>Datumvolgorde CSV / PDF</translation>
    </message>
    <message>
        <source>Invert signed amounts on import</source>
        <translation>Teken van bedragen omkeren bij import</translation>
    </message>
    <message>
        <source>Redact for sharing</source>
        <translation>Anonimiseren om te delen</translation>
    </message>
    <message>
        <source>Import progress</source>
        <translation>Voortgang van de import</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Cancel import</source>
        <translation>Import annuleren</translation>
    </message>
    <message>
        <source>Stop reading; nothing of this import is kept (Esc)</source>
        <translation>Stoppen met lezen; niets van deze import wordt bewaard (Esc)</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Bestand</translation>
    </message>
    <message>
        <source>&amp;Import Statements…</source>
        <translation>Afschriften &amp;importeren…</translation>
    </message>
    <message>
        <source>&amp;Export…</source>
        <translation>&amp;Exporteren…</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Wissen</translation>
    </message>
    <message>
        <source>Close &amp;Window</source>
        <translation>Venster &amp;sluiten</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Afsluiten</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>Be&amp;werken</translation>
    </message>
    <message>
        <source>&amp;Copy Rows</source>
        <translation>Regels &amp;kopiëren</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Zoeken</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;How to Use Ostrel</source>
        <translation>&amp;Handleiding voor Ostrel</translation>
    </message>
    <message>
        <source>&amp;About Ostrel</source>
        <translation>&amp;Over Ostrel</translation>
    </message>
    <message>
        <source>Exporting…</source>
        <translation>Bezig met exporteren…</translation>
    </message>
    <message>
        <source>Reading statements…</source>
        <translation>Afschriften worden gelezen…</translation>
    </message>
    <message>
        <source>Reading %1 (%2 of %3)</source>
        <translation>%1 wordt gelezen (%2 van %3)</translation>
    </message>
    <message>
        <source> · 1 more import waiting</source>
        <translation> · nog 1 import in de wachtrij</translation>
    </message>
    <message>
        <source> · %1 more imports waiting</source>
        <translation> · nog %1 imports in de wachtrij</translation>
    </message>
    <message>
        <source>The table appears when the files are read.</source>
        <translation>De tabel verschijnt zodra de bestanden gelezen zijn.</translation>
    </message>
    <message>
        <source>Drop bank statements here</source>
        <translation>Zet bankafschriften hier neer</translation>
    </message>
    <message>
        <source>Statements stay on this Mac.</source>
        <translation>Afschriften blijven op deze Mac.</translation>
    </message>
    <message>
        <source>Statements stay on this computer.</source>
        <translation>Afschriften blijven op deze computer.</translation>
    </message>
    <message>
        <source>Import CSV, MT940, BAI2, camt, OFX or a PDF with a text layer. </source>
        <translation>Importeer CSV, MT940, BAI2, camt, OFX of een pdf met een tekstlaag. </translation>
    </message>
    <message>
        <source>Drop to import after the current files</source>
        <translation>Neerzetten om na de huidige bestanden te importeren</translation>
    </message>
    <message>
        <source>Drop to import statements</source>
        <translation>Neerzetten om afschriften te importeren</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Ostrel %1&lt;/h3&gt;&lt;p&gt;Converts bank statements on this computer: CSV, MT940, BAI2, camt, OFX and PDF statements in; QBO, Xero CSV and Excel CSV out. No statement data leaves the machine.&lt;/p&gt;&lt;p&gt;Ostrel is free software: you can redistribute it and/or modify it under the terms of the GNU General Public License, version 3 or (at your option) any later version. It comes with no warranty.&lt;/p&gt;&lt;p&gt;Built with these libraries, under their licences:&lt;/p&gt;&lt;ul&gt;&lt;li&gt;Qt %2 — GNU LGPL version 3&lt;/li&gt;&lt;li&gt;ICU %3 — Unicode licence&lt;/li&gt;&lt;li&gt;Poppler — GNU GPL version 2 or later&lt;/li&gt;&lt;li&gt;OpenSSL — Apache License 2.0&lt;/li&gt;&lt;li&gt;libxml2 — MIT licence&lt;/li&gt;&lt;li&gt;libseccomp — GNU LGPL version 2.1&lt;/li&gt;&lt;/ul&gt;</source>
        <translation>&lt;h3&gt;Ostrel %1&lt;/h3&gt;&lt;p&gt;Zet bankafschriften om op deze computer: CSV, MT940, BAI2, camt, OFX en pdf erin; QBO, Xero-CSV en Excel-CSV eruit. Geen gegevens van afschriften verlaten de computer.&lt;/p&gt;&lt;p&gt;Ostrel is vrije software: u mag het verspreiden en wijzigen onder de voorwaarden van de GNU General Public License, versie 3 of (naar keuze) een latere versie. Het wordt geleverd zonder enige garantie.&lt;/p&gt;&lt;p&gt;Gebouwd met deze bibliotheken, onder hun licenties:&lt;/p&gt;&lt;ul&gt;&lt;li&gt;Qt %2 — GNU LGPL versie 3&lt;/li&gt;&lt;li&gt;ICU %3 — Unicode-licentie&lt;/li&gt;&lt;li&gt;Poppler — GNU GPL versie 2 of later&lt;/li&gt;&lt;li&gt;OpenSSL — Apache License 2.0&lt;/li&gt;&lt;li&gt;libxml2 — MIT-licentie&lt;/li&gt;&lt;li&gt;libseccomp — GNU LGPL versie 2.1&lt;/li&gt;&lt;/ul&gt;</translation>
    </message>
    <message>
        <source>About Ostrel</source>
        <translation>Over Ostrel</translation>
    </message>
    <message>
        <source>The order the shown statement&apos;s own dates proved; the choice on the left applies to the next import.</source>
        <translation>De volgorde die de datums van het getoonde afschrift bewezen; de keuze links geldt voor de volgende import.</translation>
    </message>
    <message>
        <source>Quit Ostrel and lose the balances and bank settings you typed?</source>
        <translation>Ostrel afsluiten en de ingevoerde saldi en bankinstellingen kwijtraken?</translation>
    </message>
    <message>
        <source>Quit Ostrel</source>
        <translation>Ostrel afsluiten</translation>
    </message>
    <message>
        <source>Clear Statements</source>
        <translation>Afschriften wissen</translation>
    </message>
    <message>
        <source>Import with Column &amp;Mapping…</source>
        <translation>Importeren met &amp;kolomtoewijzing…</translation>
    </message>
    <message>
        <source>Import with Column Mapping</source>
        <translation>Importeren met kolomtoewijzing</translation>
    </message>
    <message>
        <source>CSV files (*.csv *.tsv *.txt);;All files (*)</source>
        <translation>CSV-bestanden (*.csv *.tsv *.txt);;Alle bestanden (*)</translation>
    </message>
    <message>
        <source>&amp;Profiles…</source>
        <translation>&amp;Profielen…</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>B&amp;eeld</translation>
    </message>
    <message>
        <source>Sort by &amp;Date</source>
        <translation>Sorteren op &amp;datum</translation>
    </message>
    <message>
        <source>Sort by &amp;Payee</source>
        <translation>Sorteren op &amp;tegenpartij</translation>
    </message>
    <message>
        <source>Sort by D&amp;escription</source>
        <translation>Sorteren op &amp;omschrijving</translation>
    </message>
    <message>
        <source>Sort by &amp;Amount</source>
        <translation>Sorteren op &amp;bedrag</translation>
    </message>
    <message>
        <source>&amp;Statement Order</source>
        <translation>&amp;Volgorde van het afschrift</translation>
    </message>
    <message>
        <source>Clear the statements and the balances and bank settings you typed?</source>
        <translation>De afschriften en de ingevoerde saldi en bankinstellingen wissen?</translation>
    </message>
    <message>
        <source>This statement: %1</source>
        <translation>Dit afschrift: %1</translation>
    </message>
    <message>
        <source>S&amp;tatement</source>
        <translation>Af&amp;schrift</translation>
    </message>
    <message>
        <source>&amp;Remap Columns…</source>
        <translation>Kolommen &amp;opnieuw toewijzen…</translation>
    </message>
    <message>
        <source>&amp;Close Statement</source>
        <translation>Afschrift s&amp;luiten</translation>
    </message>
    <message>
        <source>Remap Columns</source>
        <translation>Kolommen opnieuw toewijzen</translation>
    </message>
    <message>
        <source>Read Again</source>
        <translation>Opnieuw lezen</translation>
    </message>
</context>
</TS>
