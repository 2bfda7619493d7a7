<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>ExportChoiceControls</name>
    <message>
        <source>Date form</source>
        <translation>Format de date</translation>
    </message>
    <message>
        <source>Encoding</source>
        <translation>Encodage</translation>
    </message>
    <message>
        <source>QuickBooks Online (files of at most 350 KB)</source>
        <translation>QuickBooks Online (fichiers de 350 Ko au plus)</translation>
    </message>
    <message>
        <source>Split into files of at most</source>
        <translation>Diviser en fichiers d’au plus</translation>
    </message>
    <message>
        <source>Most per file</source>
        <translation>Au plus par fichier</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Unité</translation>
    </message>
    <message>
        <source>rows</source>
        <translation>lignes</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>Ko</translation>
    </message>
</context>
<context>
    <name>FileDialogs</name>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Bank statements</source>
        <translation>Relevés bancaires</translation>
    </message>
    <message>
        <source>Import Statements</source>
        <translation>Importer des relevés</translation>
    </message>
    <message>
        <source>Export Statement</source>
        <translation>Exporter le relevé</translation>
    </message>
    <message>
        <source>%1 files (*.%2)</source>
        <translation>Fichiers %1 (*.%2)</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>How to Use Ostrel</source>
        <translation>Mode d&apos;emploi d&apos;Ostrel</translation>
    </message>
</context>
<context>
    <name>MapColumnsDialog</name>
    <message>
        <source>Comma</source>
        <translation>Virgule</translation>
    </message>
    <message>
        <source>Semicolon</source>
        <translation>Point-virgule</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tabulation</translation>
    </message>
    <message>
        <source>Bar</source>
        <translation>Barre verticale</translation>
    </message>
    <message>
        <source>Ignored</source>
        <translation>Ignorée</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Libellé</translation>
    </message>
    <message>
        <source>Payee</source>
        <translation>Tiers</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Référence</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Montant</translation>
    </message>
    <message>
        <source>Debit</source>
        <translation>Débit</translation>
    </message>
    <message>
        <source>Credit</source>
        <translation>Crédit</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Sens</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Solde</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Compte</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>Devise</translation>
    </message>
    <message>
        <source>Map Columns</source>
        <translation>Associer les colonnes</translation>
    </message>
    <message>
        <source>UTF-8, else Windows-1252</source>
        <translation>UTF-8, sinon Windows-1252</translation>
    </message>
    <message>
        <source>The first line read is a header</source>
        <translation>La première ligne lue est un en-tête</translation>
    </message>
    <message>
        <source>Day first</source>
        <translation>Jour d’abord</translation>
    </message>
    <message>
        <source>Month first</source>
        <translation>Mois d’abord</translation>
    </message>
    <message>
        <source>Year first</source>
        <translation>Année d’abord</translation>
    </message>
    <message>
        <source>a pattern such as dd.MM.yy, or empty</source>
        <translation>un modèle tel que dd.MM.yy, ou vide</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>Point</source>
        <translation>Point</translation>
    </message>
    <message>
        <source>As written</source>
        <translation>Tels qu’écrits</translation>
    </message>
    <message>
        <source>Inverted</source>
        <translation>Inversés</translation>
    </message>
    <message>
        <source>Card: charges negative</source>
        <translation>Carte : dépenses négatives</translation>
    </message>
    <message>
        <source>words of a Direction column meaning money out</source>
        <translation>mots d’une colonne Sens signifiant une sortie</translation>
    </message>
    <message>
        <source>words meaning money in</source>
        <translation>mots signifiant une entrée</translation>
    </message>
    <message>
        <source>Encoding:</source>
        <translation>Encodage :</translation>
    </message>
    <message>
        <source>Delimiter:</source>
        <translation>Séparateur :</translation>
    </message>
    <message>
        <source>Lines above the header:</source>
        <translation>Lignes au-dessus de l’en-tête :</translation>
    </message>
    <message>
        <source>Dates:</source>
        <translation>Dates :</translation>
    </message>
    <message>
        <source>Date pattern:</source>
        <translation>Modèle de date :</translation>
    </message>
    <message>
        <source>Decimal separator:</source>
        <translation>Séparateur décimal :</translation>
    </message>
    <message>
        <source>Signs:</source>
        <translation>Signes :</translation>
    </message>
    <message>
        <source>Money out:</source>
        <translation>Sorties :</translation>
    </message>
    <message>
        <source>Money in:</source>
        <translation>Entrées :</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importer</translation>
    </message>
    <message>
        <source>Save as Profile…</source>
        <translation>Enregistrer comme profil…</translation>
    </message>
    <message>
        <source>Save as Profile</source>
        <translation>Enregistrer comme profil</translation>
    </message>
    <message>
        <source>Name of the profile:</source>
        <translation>Nom du profil :</translation>
    </message>
    <message>
        <source>Opening balance %1, closing balance %2.</source>
        <translation>Solde d’ouverture %1, solde de clôture %2.</translation>
    </message>
    <message>
        <source>%1 rows read.</source>
        <translation>%1 lignes lues.</translation>
    </message>
    <message>
        <source>Saved the profile &quot;%1&quot;.</source>
        <translation>Le profil « %1 » est enregistré.</translation>
    </message>
    <message>
        <source>The profile could not be saved: %1</source>
        <translation>Le profil n’a pas pu être enregistré : %1</translation>
    </message>
    <message>
        <source>Column to look in</source>
        <translation>Colonne à examiner</translation>
    </message>
    <message>
        <source>Text of records to skip</source>
        <translation>Texte des enregistrements à ignorer</translation>
    </message>
    <message>
        <source>text such as Pending</source>
        <translation>texte tel que En attente</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Ajouter</translation>
    </message>
    <message>
        <source>Re&amp;move</source>
        <translation>&amp;Retirer</translation>
    </message>
    <message>
        <source>holds</source>
        <translation>contient</translation>
    </message>
    <message>
        <source>Skip records where:</source>
        <translation>Ignorer les enregistrements où :</translation>
    </message>
    <message>
        <source>Records skipped</source>
        <translation>Enregistrements ignorés</translation>
    </message>
    <message>
        <source>Column %1 (%2)</source>
        <translation>Colonne %1 (%2)</translation>
    </message>
    <message>
        <source>Column %1</source>
        <translation>Colonne %1</translation>
    </message>
    <message>
        <source>Column %1 holds “%2”</source>
        <translation>La colonne %1 contient « %2 »</translation>
    </message>
</context>
<context>
    <name>ProfilesDialog</name>
    <message>
        <source>Profiles</source>
        <translation>Profils</translation>
    </message>
    <message>
        <source>CSV profiles:</source>
        <translation>Profils CSV :</translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation>Renommer…</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>Exporter…</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Importer…</translation>
    </message>
    <message>
        <source>Remembered export settings:</source>
        <translation>Réglages d’export mémorisés :</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Oublier</translation>
    </message>
    <message>
        <source>Rename Profile</source>
        <translation>Renommer le profil</translation>
    </message>
    <message>
        <source>New name:</source>
        <translation>Nouveau nom :</translation>
    </message>
    <message>
        <source>Export Profile</source>
        <translation>Exporter le profil</translation>
    </message>
    <message>
        <source>Profiles (*.json)</source>
        <translation>Profils (*.json)</translation>
    </message>
    <message>
        <source>Import Profile</source>
        <translation>Importer un profil</translation>
    </message>
    <message>
        <source> — made from %1</source>
        <translation> — créé à partir de %1</translation>
    </message>
    <message>
        <source>Renamed the profile to &quot;%1&quot;.</source>
        <translation>Le profil s’appelle désormais « %1 ».</translation>
    </message>
    <message>
        <source>The profile could not be deleted.</source>
        <translation>Le profil n’a pas pu être supprimé.</translation>
    </message>
    <message>
        <source>Exported the profile &quot;%1&quot;.</source>
        <translation>Le profil « %1 » est exporté.</translation>
    </message>
    <message>
        <source>Imported the profile &quot;%1&quot;.</source>
        <translation>Le profil « %1 » est importé.</translation>
    </message>
</context>
<context>
    <name>RangeControls</name>
    <message>
        <source>From</source>
        <translation>Du</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Au</translation>
    </message>
    <message>
        <source>Only rows from From to To are shown and exported; empty means the whole statement.</source>
        <translation>Seules les opérations du « Du » au « Au » sont affichées et exportées ; vide signifie le relevé entier.</translation>
    </message>
</context>
<context>
    <name>ReviewPane</name>
    <message>
        <source>Export…</source>
        <translation>Exporter…</translation>
    </message>
    <message>
        <source>Export (%1)</source>
        <translation>Exporter (%1)</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Reconciliation</source>
        <translation>Rapprochement</translation>
    </message>
    <message>
        <source>Opening balance</source>
        <translation>Solde d&apos;ouverture</translation>
    </message>
    <message>
        <source>Closing balance</source>
        <translation>Solde de clôture</translation>
    </message>
    <message>
        <source>Remove repeated bank references</source>
        <translation>Supprimer les références bancaires répétées</translation>
    </message>
    <message>
        <source>Remove matching rows without references</source>
        <translation>Supprimer les lignes identiques sans référence</translation>
    </message>
    <message>
        <source>Matching rows may be separate purchases. Verify the resulting balance.</source>
        <translation>Des lignes identiques peuvent être des achats distincts. Vérifiez le solde obtenu.</translation>
    </message>
    <message>
        <source>F&amp;ormat</source>
        <translation>F&amp;ormat</translation>
    </message>
    <message>
        <source>Account type</source>
        <translation>Type de compte</translation>
    </message>
    <message>
        <source>Account ID</source>
        <translation>Identifiant du compte</translation>
    </message>
    <message>
        <source>Bank ID / routing number</source>
        <translation>Identifiant de la banque / code banque</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>Devise</translation>
    </message>
    <message>
        <source>Currency, e.g. USD</source>
        <translation>Devise, p. ex. EUR</translation>
    </message>
    <message>
        <source>QuickBooks INTU.BID</source>
        <translation>QuickBooks INTU.BID</translation>
    </message>
    <message>
        <source>Institution name</source>
        <translation>Nom de l&apos;établissement</translation>
    </message>
    <message>
        <source> — check this field</source>
        <translation> — vérifiez ce champ</translation>
    </message>
    <message>
        <source>Check the marked fields.</source>
        <translation>Vérifiez les champs signalés.</translation>
    </message>
    <message>
        <source>Checking</source>
        <translation>Compte courant</translation>
    </message>
    <message>
        <source>Savings</source>
        <translation>Compte d&apos;épargne</translation>
    </message>
    <message>
        <source>Creditcard</source>
        <translation>Carte de crédit</translation>
    </message>
    <message>
        <source>Remember these settings for this account</source>
        <translation>Mémoriser ces réglages pour ce compte</translation>
    </message>
    <message>
        <source>Sho&amp;w removed rows</source>
        <translation>Afficher les lignes &amp;supprimées</translation>
    </message>
    <message>
        <source>List the rows that duplicate removal took out, and in sharing mode the texts that redaction takes out, greyed in the table. They are never exported.</source>
        <translation>Affiche en gris dans le tableau les lignes que la suppression des doublons a retirées et, en mode partage, les textes que l’anonymisation retire. Elles ne sont jamais exportées.</translation>
    </message>
</context>
<context>
    <name>RowTableModel</name>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Payee</source>
        <translation>Tiers</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Libellé</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Montant</translation>
    </message>
    <message>
        <source>Removed as a repeat of an earlier row: not exported and not counted.</source>
        <translation>Retirée comme doublon d’une ligne précédente : ni exportée ni comptée.</translation>
    </message>
    <message>
        <source>Sharing mode takes this text out of the export.</source>
        <translation>Le mode partage retire ce texte de l’export.</translation>
    </message>
</context>
<context>
    <name>StatementPane</name>
    <message>
        <source>&amp;Statement</source>
        <translation>&amp;Relevé</translation>
    </message>
    <message>
        <source>Statement</source>
        <translation>Relevé</translation>
    </message>
    <message>
        <source>Find in payees, descriptions and references</source>
        <translation>Rechercher dans les tiers, libellés et références</translation>
    </message>
    <message>
        <source>Find rows</source>
        <translation>Rechercher des lignes</translation>
    </message>
    <message>
        <source>Transactions</source>
        <translation>Opérations</translation>
    </message>
    <message>
        <source>Import warnings</source>
        <translation>Avertissements d&apos;import</translation>
    </message>
    <message>
        <source>Import warnings (%1)</source>
        <translation>Avertissements d&apos;import (%1)</translation>
    </message>
    <message>
        <source>%1 of %2 rows</source>
        <translation>%1 lignes sur %2</translation>
    </message>
    <message>
        <source>Combine statements of this account</source>
        <translation>Regrouper les relevés de ce compte</translation>
    </message>
</context>
<context>
    <name>StatusArea</name>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Files that could not be read</source>
        <translation>Fichiers qui n&apos;ont pas pu être lus</translation>
    </message>
    <message>
        <source>Map Columns…</source>
        <translation>Associer les colonnes…</translation>
    </message>
    <message>
        <source>Say which column of the selected CSV file is which, and import it</source>
        <translation>Indiquer le rôle de chaque colonne du fichier CSV choisi, puis l’importer</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Ouvrir le dossier</translation>
    </message>
    <message>
        <source>Show the exported file&apos;s folder in the file manager</source>
        <translation>Afficher le dossier du fichier exporté dans le gestionnaire de fichiers</translation>
    </message>
</context>
<context>
    <name>WorkbenchWindow</name>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>Month first</source>
        <translation>Mois en premier</translation>
    </message>
    <message>
        <source>Day first</source>
        <translation>Jour en premier</translation>
    </message>
    <message>
        <source>Import Statements…</source>
        <translation>Importer des relevés…</translation>
    </message>
    <message>
        <source>Import Statements (%1)</source>
        <translation>Importer des relevés (%1)</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>CSV / PDF &amp;dates</source>
        <translation>Ordre des &amp;dates CSV / PDF</translation>
    </message>
    <message>
        <source>CSV / PDF dates</source>
        <translation>Ordre des dates CSV / PDF</translation>
    </message>
    <message>
        <source>Invert signed amounts on import</source>
        <translation>Inverser le signe des montants à l&apos;import</translation>
    </message>
    <message>
        <source>Redact for sharing</source>
        <translation>Anonymiser pour le partage</translation>
    </message>
    <message>
        <source>Import progress</source>
        <translation>Progression de l&apos;import</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Cancel import</source>
        <translation>Annuler l&apos;import</translation>
    </message>
    <message>
        <source>Stop reading; nothing of this import is kept (Esc)</source>
        <translation>Arrêter la lecture ; rien de cet import n&apos;est conservé (Échap)</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Import Statements…</source>
        <translation>&amp;Importer des relevés…</translation>
    </message>
    <message>
        <source>&amp;Export…</source>
        <translation>&amp;Exporter…</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>Effa&amp;cer</translation>
    </message>
    <message>
        <source>Close &amp;Window</source>
        <translation>Fermer la &amp;fenêtre</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Édition</translation>
    </message>
    <message>
        <source>&amp;Copy Rows</source>
        <translation>&amp;Copier les lignes</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Rechercher</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;How to Use Ostrel</source>
        <translation>&amp;Mode d&apos;emploi d&apos;Ostrel</translation>
    </message>
    <message>
        <source>&amp;About Ostrel</source>
        <translation>À &amp;propos d&apos;Ostrel</translation>
    </message>
    <message>
        <source>Exporting…</source>
        <translation>Export en cours…</translation>
    </message>
    <message>
        <source>Reading statements…</source>
        <translation>Lecture des relevés…</translation>
    </message>
    <message>
        <source>Reading %1 (%2 of %3)</source>
        <translation>Lecture de %1 (%2 sur %3)</translation>
    </message>
    <message>
        <source> · 1 more import waiting</source>
        <translation> · 1 autre import en attente</translation>
    </message>
    <message>
        <source> · %1 more imports waiting</source>
        <translation> · %1 autres imports en attente</translation>
    </message>
    <message>
        <source>The table appears when the files are read.</source>
        <translation>Le tableau apparaît une fois les fichiers lus.</translation>
    </message>
    <message>
        <source>Drop bank statements here</source>
        <translation>Déposez vos relevés bancaires ici</translation>
    </message>
    <message>
        <source>Statements stay on this Mac.</source>
        <translation>Les relevés restent sur ce Mac.</translation>
    </message>
    <message>
        <source>Statements stay on this computer.</source>
        <translation>Les relevés restent sur cet ordinateur.</translation>
    </message>
    <message>
        <source>Import CSV, MT940, BAI2, camt, OFX or a PDF with a text layer. </source>
        <translation>Importez un fichier CSV, MT940, BAI2, camt, OFX ou un PDF avec une couche de texte. </translation>
    </message>
    <message>
        <source>Drop to import after the current files</source>
        <translation>Déposez pour importer après les fichiers en cours</translation>
    </message>
    <message>
        <source>Drop to import statements</source>
        <translation>Déposez pour importer des relevés</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Ostrel %1&lt;/h3&gt;&lt;p&gt;Converts bank statements on this computer: CSV, MT940, BAI2, camt, OFX and PDF statements in; QBO, Xero CSV and Excel CSV out. No statement data leaves the machine.&lt;/p&gt;&lt;p&gt;Ostrel is free software: you can redistribute it and/or modify it under the terms of the GNU General Public License, version 3 or (at your option) any later version. It comes with no warranty.&lt;/p&gt;&lt;p&gt;Built with these libraries, under their licences:&lt;/p&gt;&lt;ul&gt;&lt;li&gt;Qt %2 — GNU LGPL version 3&lt;/li&gt;&lt;li&gt;ICU %3 — Unicode licence&lt;/li&gt;&lt;li&gt;Poppler — GNU GPL version 2 or later&lt;/li&gt;&lt;li&gt;OpenSSL — Apache License 2.0&lt;/li&gt;&lt;li&gt;libxml2 — MIT licence&lt;/li&gt;&lt;li&gt;libseccomp — GNU LGPL version 2.1&lt;/li&gt;&lt;/ul&gt;</source>
        <translation>&lt;h3&gt;Ostrel %1&lt;/h3&gt;&lt;p&gt;Convertit les relevés bancaires sur cet ordinateur : CSV, MT940, BAI2, camt, OFX et PDF en entrée ; QBO, CSV Xero et CSV Excel en sortie. Aucune donnée de relevé ne quitte la machine.&lt;/p&gt;&lt;p&gt;Ostrel est un logiciel libre : vous pouvez le redistribuer et le modifier selon les termes de la Licence publique générale GNU, version 3 ou (à votre choix) toute version ultérieure. Il est fourni sans aucune garantie.&lt;/p&gt;&lt;p&gt;Réalisé avec ces bibliothèques, sous leurs licences :&lt;/p&gt;&lt;ul&gt;&lt;li&gt;Qt %2 — GNU LGPL version 3&lt;/li&gt;&lt;li&gt;ICU %3 — licence Unicode&lt;/li&gt;&lt;li&gt;Poppler — GNU GPL version 2 ou ultérieure&lt;/li&gt;&lt;li&gt;OpenSSL — Apache License 2.0&lt;/li&gt;&lt;li&gt;libxml2 — licence MIT&lt;/li&gt;&lt;li&gt;libseccomp — GNU LGPL version 2.1&lt;/li&gt;&lt;/ul&gt;</translation>
    </message>
    <message>
        <source>About Ostrel</source>
        <translation>À propos d&apos;Ostrel</translation>
    </message>
    <message>
        <source>The order the shown statement&apos;s own dates proved; the choice on the left applies to the next import.</source>
        <translation>L’ordre que les dates du relevé affiché ont établi ; le choix de gauche vaut pour la prochaine importation.</translation>
    </message>
    <message>
        <source>Quit Ostrel and lose the balances and bank settings you typed?</source>
        <translation>Quitter Ostrel et perdre les soldes et réglages bancaires saisis ?</translation>
    </message>
    <message>
        <source>Quit Ostrel</source>
        <translation>Quitter Ostrel</translation>
    </message>
    <message>
        <source>Clear Statements</source>
        <translation>Effacer les relevés</translation>
    </message>
    <message>
        <source>Import with Column &amp;Mapping…</source>
        <translation>Importer en &amp;associant les colonnes…</translation>
    </message>
    <message>
        <source>Import with Column Mapping</source>
        <translation>Importer en associant les colonnes</translation>
    </message>
    <message>
        <source>CSV files (*.csv *.tsv *.txt);;All files (*)</source>
        <translation>Fichiers CSV (*.csv *.tsv *.txt);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>&amp;Profiles…</source>
        <translation>&amp;Profils…</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>Affic&amp;hage</translation>
    </message>
    <message>
        <source>Sort by &amp;Date</source>
        <translation>Trier par &amp;date</translation>
    </message>
    <message>
        <source>Sort by &amp;Payee</source>
        <translation>Trier par &amp;tiers</translation>
    </message>
    <message>
        <source>Sort by D&amp;escription</source>
        <translation>Trier par &amp;libellé</translation>
    </message>
    <message>
        <source>Sort by &amp;Amount</source>
        <translation>Trier par &amp;montant</translation>
    </message>
    <message>
        <source>&amp;Statement Order</source>
        <translation>&amp;Ordre du relevé</translation>
    </message>
    <message>
        <source>Clear the statements and the balances and bank settings you typed?</source>
        <translation>Effacer les relevés ainsi que les soldes et réglages bancaires saisis ?</translation>
    </message>
    <message>
        <source>This statement: %1</source>
        <translation>Ce relevé : %1</translation>
    </message>
    <message>
        <source>S&amp;tatement</source>
        <translation>Rele&amp;vé</translation>
    </message>
    <message>
        <source>&amp;Remap Columns…</source>
        <translation>Réassocier les &amp;colonnes…</translation>
    </message>
    <message>
        <source>&amp;Close Statement</source>
        <translation>&amp;Fermer le relevé</translation>
    </message>
    <message>
        <source>Remap Columns</source>
        <translation>Réassocier les colonnes</translation>
    </message>
    <message>
        <source>Read Again</source>
        <translation>Relire</translation>
    </message>
</context>
</TS>
