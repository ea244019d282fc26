-- Sample rows of an installation: two users, three taxpayers, the message
-- texts and the catalogues that the programs read but the installer's
-- reference-data load does not write (departments, countries, minimum wage).
-- Texts are UTF-8 here; the database keeps text as UTF-8.

-- Users: ADMIN sees every taxpayer (type "0"); CONTADOR only its own.
INSERT INTO "CLAVES" ("Usuario","Tipo") VALUES
  ('ADMIN','0'),
  ('CONTADOR','1');

-- Taxpayers with valid taxpayer numbers (modulus-11 check digit; the second
-- and third exercise the check values 10 -> 0 and 11 -> 1).
INSERT INTO "CONT" ("Tip_doc_d","Doc_id_d","Tip_contrib","Nombre","Usuario") VALUES
  (6,'20501122336','02','COMERCIAL LOS ANDES S.A.C.','ADMIN'),
  (6,'20604455660','02','MINERA LA CAÑADA S.A.','CONTADOR'),
  (6,'20700002111','02','SERVICIOS AMAZÓNICOS E.I.R.L.','CONTADOR');

-- Message texts. The trial-balance import texts are those the import shows.
INSERT INTO "ERROR" ("CodError","DescError") VALUES
  ('0008','Debe ingresar el apellido paterno y los nombres.'),
  ('0039','Debe seleccionar un ubigeo.'),
  ('0151','La información de la declaración fue grabada satisfactoriamente.'),
  ('0228','La cuenta se repite en el archivo.'),
  ('0876','El codigo de cuenta no es válido'),
  ('0881','No se ingresa sumas del mayor para esta cuenta'),
  ('0885','Los valores ingresados deben ser numéricos'),
  ('0980','Se debe ingresar números enteros sin decimales'),
  ('0981','Solo considere las cuentas con información'),
  ('0983','Los valores ingresados deben ser positivos'),
  ('0984','El ingreso de los valores deben tener como máximo doce(12) números enteros');

-- Departments: the name in positions 1-25, padded with blanks.
INSERT INTO "PARAM" ("Numero","Argumento","Funcion","Correl_param") VALUES
  ('030','01','AMAZONAS                 ',''),
  ('030','02','ANCASH                   ',''),
  ('030','03','APURIMAC                 ',''),
  ('030','04','AREQUIPA                 ',''),
  ('030','05','AYACUCHO                 ',''),
  ('030','06','CAJAMARCA                ',''),
  ('030','07','CALLAO                   ',''),
  ('030','08','CUSCO                    ',''),
  ('030','09','HUANCAVELICA             ',''),
  ('030','10','HUANUCO                  ',''),
  ('030','11','ICA                      ',''),
  ('030','12','JUNIN                    ',''),
  ('030','13','LA LIBERTAD              ',''),
  ('030','14','LAMBAYEQUE               ',''),
  ('030','15','LIMA                     ',''),
  ('030','16','LORETO                   ',''),
  ('030','17','MADRE DE DIOS            ',''),
  ('030','18','MOQUEGUA                 ',''),
  ('030','19','PASCO                    ',''),
  ('030','20','PIURA                    ',''),
  ('030','21','PUNO                     ',''),
  ('030','22','SAN MARTIN               ',''),
  ('030','23','TACNA                    ',''),
  ('030','24','TUMBES                   ',''),
  ('030','25','UCAYALI                  ','');

-- Countries: a four-character code and the name from position 1. The lists
-- of foreign parties leave out 9589 (Peru). Sample rows, not a full list.
INSERT INTO "PARAM" ("Numero","Argumento","Funcion","Correl_param") VALUES
  ('976','9589','PERU',''),
  ('976','9023','ALEMANIA',''),
  ('976','9063','ARGENTINA',''),
  ('976','9105','BRASIL',''),
  ('976','9149','CANADA',''),
  ('976','9211','CHILE',''),
  ('976','9215','CHINA',''),
  ('976','9169','COLOMBIA',''),
  ('976','9239','ECUADOR',''),
  ('976','9245','ESPAÑA',''),
  ('976','9249','ESTADOS UNIDOS',''),
  ('976','9493','MEXICO',''),
  ('976','9767','SUIZA','');

-- Minimum wage: yyyymmdd from which the value applies, and the amount with
-- eight integer digits, a point and two decimals.
INSERT INTO "PARAM" ("Numero","Argumento","Funcion","Correl_param") VALUES
  ('982','20060101','00000500.00',''),
  ('982','20080101','00000550.00','');
