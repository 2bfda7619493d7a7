<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl">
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
        <source>Not valid for a QBO file</source>
        <translation>Ongeldig voor een QBO-bestand</translation>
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
</context>
</TS>
